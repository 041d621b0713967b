#pragma once

#include "ui/mouse.h"

namespace ui {

class Control;

// Input as the user gives it: it reaches a control only when that control
// and all its containers are enabled and visible, and its handler runs under
// the application's standard error handling. Back ends and tests both come
// in here. Each returns whether the input reached a control.
bool sendClick(Control& control);
bool sendMouseDown(Control& container, MouseButton button, ShiftState shift, int x, int y);

} // namespace ui

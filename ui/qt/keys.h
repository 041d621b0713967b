#pragma once

#include "ui/key.h"
#include "ui/keyboard.h"

#include <QKeySequence>

class QKeyEvent;

namespace ui::qt {

// A key as Qt sends it, for ui's rules.
ui::KeyPress keyPressOf(const QKeyEvent& event);

// The shortcut a zoom key stands for, with Ctrl.
QKeySequence sequenceOf(const ui::ZoomKey& key);

} // namespace ui::qt

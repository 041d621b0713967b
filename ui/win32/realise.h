#pragma once

#include <windows.h>

namespace ui {
class Control;
class Form;
} // namespace ui

namespace ui::win32 {

// Gives a form and every control in it a peer with its native window (or,
// for a control painted by its container, its painting), once, and returns
// the top-level window, not yet shown. `icon` is the window's icon.
HWND realise(ui::Form& form, HICON icon);
// Shows a realised form and gives the focus to its first stop.
void showRealised(ui::Form& form);

// The window that shows a control; nullptr for one painted by its container.
HWND windowOf(const ui::Control& control);

// Keys the form takes before the focused window sees them (Tab, Return on
// a button, access keys of buttons, the zoom keys); true when taken. Every
// message goes through dispatch(), so that a click knows the keyboard made it.
bool preTranslate(const MSG& msg);
void dispatch(const MSG& msg);

// Puts on the screen what a grid's input has changed so far, before a
// modal box or dialog opened by that input takes over the messages.
void showChangesNow();

} // namespace ui::win32

#pragma once

#include "ui/desktop.h"

#include <cstddef>
#include <windows.h>

namespace ui::win32 {

// A modal box of our own, as the component layer describes it: its icon,
// the text in full (wrapped, long names broken where they must be) and its
// buttons with their captions, so that it speaks the application's language
// whatever the system's. Return presses the default button; Escape and the
// close box answer the cancel button. Gives the index of the button that
// answered.
std::size_t showBox(HWND owner, const ui::BoxDescription& description);

} // namespace ui::win32

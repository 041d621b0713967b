#pragma once

namespace ui {

class Control;

// Where a file dropped on a window goes: the control that opens files, the
// tool button with the open-folder glyph, pressed as the mouse would press
// it, with the dropped file as its dialog's answer. nullptr where the window
// has none that input can reach now.
Control* fileDropTarget(const Control& root);

} // namespace ui

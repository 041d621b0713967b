#pragma once

#include "ui/control.h"
#include "ui/win32/window_peer.h"

#include <memory>
#include <windows.h>

namespace ui {
class MenuItem;
} // namespace ui

namespace ui::win32 {

// A command of the form's menu bar, `id` in its popup `menu`; `form` is the
// window whose menu bar shows it.
std::unique_ptr<ui::ControlPeer> makeMenuItemPeer(
    ui::MenuItem& item, HMENU menu, UINT id, HWND form);
// A tool button's tip, once its form has its tooltips; other peers have none.
void addToolTip(WindowPeer& peer);

} // namespace ui::win32

#pragma once

#include "ui/control.h"
#include "ui/win32/window_peer.h"

#include <memory>
#include <windows.h>

namespace ui {
class MenuItem;
} // namespace ui

namespace ui::win32 {

// The peers of the controls that have a window of their own, by kind, each
// in a file of its own; makePeer() in realise.cpp picks one for a control.

// The raised panel (container_peer.cpp).
std::unique_ptr<WindowPeer> makePanelPeer(ui::Control& control, FormPeer& form);
// A group box, with a cell grid's cells painted in it (container_peer.cpp).
std::unique_ptr<WindowPeer> makeGroupBoxPeer(ui::Control& control, FormPeer& form);
// A push button, or a bitmap button with its glyph (button_peer.cpp).
std::unique_ptr<WindowPeer> makeButtonPeer(ui::Control& control, FormPeer& form);
// A tool button (button_peer.cpp).
std::unique_ptr<WindowPeer> makeSpeedButtonPeer(ui::Control& control, FormPeer& form);
// A text field on one line (edit_peer.cpp).
std::unique_ptr<WindowPeer> makeEditPeer(ui::Control& control, FormPeer& form);
// A memo (edit_peer.cpp).
std::unique_ptr<WindowPeer> makeMemoPeer(ui::Control& control, FormPeer& form);
// A static text, or a label outside a cell grid (static_text_peer.cpp).
std::unique_ptr<WindowPeer> makeStaticPeer(ui::Control& control, FormPeer& form);
// A command of the form's menu bar, `id` in its popup `menu`; `form` is the
// window whose menu bar shows it (menu_peer.cpp).
std::unique_ptr<ui::ControlPeer> makeMenuItemPeer(
    ui::MenuItem& item, HMENU menu, UINT id, HWND form);
// A tool button's tip, once its form has its tooltips; other peers have none
// (button_peer.cpp).
void addToolTip(WindowPeer& peer);

} // namespace ui::win32

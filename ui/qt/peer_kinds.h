#pragma once

#include "ui/qt/widget_peer.h"

#include <memory>

namespace ui::qt {

// The peer of a control with a widget of its own, by the control's kind; a
// new kind is its peer's file and one case in peer_kinds.cpp. A plain
// container holds other controls, without a frame. Forms and menus get
// theirs from realise(); graphic controls are painted by their container.
std::unique_ptr<WidgetPeer> makeWidgetPeer(ui::Control& control, QWidget* parent);

} // namespace ui::qt

#pragma once

#include "ui/qt/widget_peer.h"

#include <memory>

namespace ui::qt {

// The peer of a control with a widget of its own, by the control's kind; a
// new kind is its peer's file and one entry in peer_kinds.cpp. A kind the
// back end does not know holds other controls, without a frame. Forms and
// menus get theirs from realise().
std::unique_ptr<WidgetPeer> makeWidgetPeer(ui::Control& control, QWidget* parent);

} // namespace ui::qt

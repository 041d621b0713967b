/*
 * Picks the peer for a control by its kind and hands the new object to the caller, who owns it.
 * Most kinds with a widget of their own go to a factory that is only declared here, so parameters
 * that differ from its definition show up when linking, not when compiling. The result can be
 * null, and a caller must allow for that.
 */
#include "ui/qt/peer_kinds.h"

#include "ui/qt/container_peer.h"

namespace ui::qt {

// Each kind's peer, in a file of its own.
std::unique_ptr<WidgetPeer> makePanelPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeGroupBoxPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeButtonPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeSpeedButtonPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeStaticTextPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeEditPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeMemoPeer(ui::Control&, QWidget*);

std::unique_ptr<WidgetPeer> makeWidgetPeer(ui::Control& control, QWidget* parent)
{
    switch (control.kind()) {
    case ControlKind::Panel:
        return makePanelPeer(control, parent);
    case ControlKind::GroupBox:
        return makeGroupBoxPeer(control, parent);
    case ControlKind::Button:
    case ControlKind::BitButton:
        return makeButtonPeer(control, parent);
    case ControlKind::SpeedButton:
        return makeSpeedButtonPeer(control, parent);
    case ControlKind::StaticText:
        return makeStaticTextPeer(control, parent);
    case ControlKind::Edit:
        return makeEditPeer(control, parent);
    case ControlKind::Memo:
        return makeMemoPeer(control, parent);
    // For these kinds null is the regular answer, not a failure.
    case ControlKind::Form:
    case ControlKind::MainMenu:
    case ControlKind::MenuItem:
    case ControlKind::Label:
    case ControlKind::Shape:
        return nullptr;
    // Leaves the switch for the frameless container below.
    case ControlKind::Other:
        break;
    }
    return std::make_unique<ContainerPeer>(control, ContainerWidget::Frame::None, parent);
}

} // namespace ui::qt

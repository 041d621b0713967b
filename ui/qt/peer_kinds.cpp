/*
 * Picks the peer for a control by asking the makers in turn until one accepts it. The makers are
 * declared here and defined beside their peers, so a new kind needs a declaration and an entry in
 * the table.
 */
#include "ui/qt/peer_kinds.h"

#include "ui/form.h"
#include "ui/menu.h"
#include "ui/qt/container_peer.h"

namespace ui::qt {

// Each returns nullptr for a control of another kind.
using PeerMaker = std::unique_ptr<WidgetPeer> (*)(ui::Control&, QWidget* parent);
std::unique_ptr<WidgetPeer> makePanelPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeGroupBoxPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeButtonPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeStaticTextPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeEditPeer(ui::Control&, QWidget*);
std::unique_ptr<WidgetPeer> makeMemoPeer(ui::Control&, QWidget*);

namespace {

constexpr PeerMaker kPeerMakers[] = {
    makePanelPeer,
    makeGroupBoxPeer,
    makeButtonPeer,
    makeStaticTextPeer,
    makeEditPeer,
    makeMemoPeer,
};

} // namespace

std::unique_ptr<WidgetPeer> makeWidgetPeer(ui::Control& control, QWidget* parent)
{
    // Must precede the fallback below, which would otherwise wrap these in a frameless container.
    if (dynamic_cast<ui::Form*>(&control) || dynamic_cast<ui::MainMenu*>(&control)
        || dynamic_cast<ui::MenuItem*>(&control))
        return nullptr;
    // The first match wins, so a derived kind must stand before its base.
    for (PeerMaker make : kPeerMakers)
        if (auto peer = make(control, parent))
            return peer;
    return std::make_unique<ContainerPeer>(control, ContainerWidget::Frame::None, parent);
}

} // namespace ui::qt

#include "ui/qt/container_peer.h"

#include "ui/group_box.h"
#include "ui/panel.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/graphic_kind.h"
#include "ui/qt/style.h"

#include <QCoreApplication>
#include <memory>

namespace ui::qt {

ContainerPeer::ContainerPeer(ui::Control& control, ContainerWidget::Frame frame, QWidget* parent)
    : WidgetPeer(control, new ContainerWidget(control, frame, parent))
{
    container()->showCellGrid();
}

ContainerPeer::~ContainerPeer()
{
    if (auto* w = container())
        w->detach();
}

void ContainerPeer::childChanged(ui::Control& child, ui::Property property)
{
    if (!widget_)
        return;
    ContainerWidget* w = container();
    accessibleChildChanged(*widget_, child, property);
    if (!w->pressPending()) {
        repaintGraphicChild(widget_, child, property);
        return;
    }
    // While a press is handled, the changed region is split in two,
    // whatever the order in which the handler changes things. What lies
    // under the press is what the user waits for: it goes to the screen at
    // once, alone, and not only after the handler has updated everything
    // else as well. The rest of the region gathers and follows with the next
    // paint: repainting pixels that were just put to the screen (those of
    // the press before) would first wait for the X server.
    const std::optional<QRect> r = repaintedRect(child, property);
    if (!r)
        return;
    if (child.visible() && w->takePressed(child)) {
        widget_->update(*r);
        QCoreApplication::sendPostedEvents(widget_->window(), QEvent::UpdateRequest);
        w->updateDeferred();
    } else {
        w->deferUpdate(*r);
    }
}

void ContainerPeer::syncEnabled()
{
    container()->setPaletteQuietly(containerPalette(control_.enabled()));
    widget_->setEnabled(control_.enabled());
}

void repaintGraphicChild(QWidget* container, const ui::Control& child, ui::Property property)
{
    if (const std::optional<QRect> r = repaintedRect(child, property))
        container->update(*r);
}

std::optional<QRect> repaintedRect(const ui::Control& child, ui::Property property)
{
    switch (property) {
    case ui::Property::Visible:
        // Shown, hidden, or the old place of a move: either way its rect.
        break;
    case ui::Property::Bounds:
    case ui::Property::BrushColor:
    case ui::Property::Caption:
    case ui::Property::Font:
    case ui::Property::Color:
        if (!child.visible())
            return std::nullopt;
        break;
    case ui::Property::Enabled:
        if (!child.visible() || !graphicKindOf(child).greysOut)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    return paintedRect(child);
}

QPalette containerPalette(bool enabled)
{
    return enabled ? QPalette() : ungreyedPalette(QPalette());
}

} // namespace ui::qt

namespace ui::qt {

std::unique_ptr<WidgetPeer> makePanelPeer(ui::Control& control, QWidget* parent)
{
    return std::make_unique<ContainerPeer>(control, ContainerWidget::Frame::RaisedBevel, parent);
}

std::unique_ptr<WidgetPeer> makeGroupBoxPeer(ui::Control& control, QWidget* parent)
{
    return std::make_unique<ContainerPeer>(control, ContainerWidget::Frame::GroupBox, parent);
}

} // namespace ui::qt

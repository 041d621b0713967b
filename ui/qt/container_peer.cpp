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
    repaintGraphicChild(widget_, child, property);
    accessibleChildChanged(*widget_, child, property);
    // The pressed child's new look is what the player waits for: it goes to
    // the screen at once, with whatever else has changed so far, and not
    // only after the handler has updated counters and messages as well.
    if (property == ui::Property::BrushColor && child.visible() && container()->takePressed(child))
        QCoreApplication::sendPostedEvents(widget_->window(), QEvent::UpdateRequest);
}

void ContainerPeer::syncEnabled()
{
    container()->setPaletteQuietly(containerPalette(control_.enabled()));
    widget_->setEnabled(control_.enabled());
}

void repaintGraphicChild(QWidget* container, const ui::Control& child, ui::Property property)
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
            return;
        break;
    case ui::Property::Enabled:
        if (!child.visible() || !graphicKindOf(child).greysOut)
            return;
        break;
    default:
        return;
    }
    container->update(paintedRect(child));
}

QPalette containerPalette(bool enabled)
{
    return enabled ? QPalette() : ungreyedPalette(QPalette());
}

} // namespace ui::qt

namespace ui::qt {

std::unique_ptr<WidgetPeer> makePanelPeer(ui::Control& control, QWidget* parent)
{
    if (!dynamic_cast<ui::Panel*>(&control))
        return nullptr;
    return std::make_unique<ContainerPeer>(control, ContainerWidget::Frame::RaisedBevel, parent);
}

std::unique_ptr<WidgetPeer> makeGroupBoxPeer(ui::Control& control, QWidget* parent)
{
    if (!dynamic_cast<ui::GroupBox*>(&control))
        return nullptr;
    return std::make_unique<ContainerPeer>(control, ContainerWidget::Frame::GroupBox, parent);
}

} // namespace ui::qt

#pragma once

#include "ui/qt/widget_peer.h"
#include "ui/qt/widgets.h"

#include <QRect>
#include <optional>

namespace ui::qt {

// A panel, a group box or any other control that holds others: one widget
// that paints its frame and its graphic children.
class ContainerPeer : public WidgetPeer {
public:
    ContainerPeer(ui::Control& control, ContainerWidget::Frame frame, QWidget* parent);
    ~ContainerPeer() override;

    QWidget* clientWidget() const override { return widget_; }
    void childChanged(ui::Control& child, ui::Property property) override;

protected:
    ContainerWidget* container() const { return static_cast<ContainerWidget*>(widget_.data()); }
    void syncCaption() override { widget_->update(); }
    void syncColors() override { widget_->update(); }
    void syncEnabled() override;
};

// Repaints what a graphic child covers, and only that, when the change shows.
void repaintGraphicChild(QWidget* container, const ui::Control& child, ui::Property property);
// The rect a change of the child repaints, if any.
std::optional<QRect> repaintedRect(const ui::Control& child, ui::Property property);

// A container's palette: disabled, it takes no input, and neither does
// anything inside; but what is inside keeps its colours.
QPalette containerPalette(bool enabled);

} // namespace ui::qt

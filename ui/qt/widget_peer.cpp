#include "ui/qt/widget_peer.h"

#include "ui/qt/style.h"
#include "ui/qt/zoom.h"

namespace ui::qt {

WidgetPeer::WidgetPeer(ui::Control& control, QWidget* widget, bool owned)
    : control_(control)
    , widget_(widget)
    , owned_(owned)
{
}

WidgetPeer::~WidgetPeer()
{
    if (owned_ && widget_)
        delete widget_.data();
}

void WidgetPeer::changed(ui::Property property)
{
    if (!widget_)
        return;
    switch (property) {
    case ui::Property::Bounds:
        syncBounds();
        break;
    case ui::Property::Caption:
        syncCaption();
        break;
    case ui::Property::Font:
        syncFont();
        break;
    case ui::Property::Color:
    case ui::Property::BrushColor:
        syncColors();
        break;
    case ui::Property::Enabled:
        syncEnabled();
        break;
    case ui::Property::Visible:
        syncVisible();
        break;
    case ui::Property::Hint:
        syncHint();
        break;
    case ui::Property::Lines:
        syncLines();
        break;
    case ui::Property::Closed:
        syncClosed();
        break;
    }
}

void WidgetPeer::syncAll()
{
    syncBounds();
    syncFont();
    syncCaption();
    syncEnabled();
    syncHint();
    syncVisible();
}

void WidgetPeer::syncAccessibleName()
{
    QString name = toQString(control_.accessibleName());
    // A button that shows only a glyph is named by its tooltip.
    if (name.isEmpty() && control_.caption().empty())
        name = toQString(control_.hint());
    if (!name.isEmpty() || !widget_->accessibleName().isEmpty())
        widget_->setAccessibleName(name);
}

void WidgetPeer::syncBounds()
{
    widget_->setGeometry(toPixels(zoomOf(control_), control_.bounds()));
}

void WidgetPeer::syncFont()
{
    widget_->setFont(toQFont(zoomOf(control_).font(control_.font())));
    syncColors();
}

void WidgetPeer::syncEnabled()
{
    widget_->setEnabled(control_.enabled());
}

void WidgetPeer::syncVisible()
{
    widget_->setVisible(control_.visible());
}

void WidgetPeer::syncHint()
{
    // Tooltips only where the control asks for them.
    widget_->setToolTip(control_.showHint() ? toQString(control_.hint()) : QString());
    syncAccessibleName();
}

void setRole(QPalette& palette, QPalette::ColorRole role, ui::Color color,
    std::optional<ui::Color> inherited)
{
    if (inherited && color == *inherited)
        return;
    palette.setColor(role, resolveColor(color));
}

WidgetPeer* widgetPeerOf(const ui::Control& control)
{
    return dynamic_cast<WidgetPeer*>(control.peer());
}

} // namespace ui::qt

#include "ui/qt/widget_peer.h"

#include "ui/qt/accessibility.h"
#include "ui/qt/style.h"
#include "ui/qt/zoom.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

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
    syncAccessibleTexts(*widget_, control_);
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

namespace {

// Whether the player's latest press was a key's or the mouse's, and the
// focus frame shown from the first key on, as Qt shows it after a Tab.
class LatestInput : public QObject {
public:
    bool fromKeyboard = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            fromKeyboard = true;
            if (watched->isWidgetType()) {
                QWidget* window = static_cast<QWidget*>(watched)->window();
                if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) {
                    window->setAttribute(Qt::WA_KeyboardFocusChange);
                    // Only a button draws its focus frame after this.
                    if (auto* button = qobject_cast<QAbstractButton*>(window->focusWidget()))
                        button->update();
                }
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            fromKeyboard = false;
            break;
        default:
            break;
        }
        return false;
    }
};

LatestInput* latestInput = nullptr;

} // namespace

void watchLatestInput()
{
    if (latestInput || !QCoreApplication::instance())
        return;
    latestInput = new LatestInput;
    latestInput->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(latestInput);
}

void WidgetPeer::syncEnabled()
{
    if (!control_.enabled() && widget_->window()->focusWidget() == widget_)
        handOverFocus();
    widget_->setEnabled(control_.enabled());
}

void WidgetPeer::handOverFocus()
{
    // Qt would pass the focus to the next stop unseen, where the player's
    // next Space or Return presses a button they did not choose.
    if (!latestInput || !latestInput->fromKeyboard) {
        // To the window's client area, which takes no key: with no focus at
        // all, Qt would hand it to the first button when the window is
        // active again.
        auto* window = qobject_cast<QMainWindow*>(widget_->window());
        if (window && window->centralWidget())
            window->centralWidget()->setFocus(Qt::OtherFocusReason);
        else
            widget_->clearFocus();
        return;
    }
    if (ui::Control* next = control_.focusAfterDisabling())
        if (WidgetPeer* peer = widgetPeerOf(*next); peer && peer->widget()->isEnabled())
            peer->widget()->setFocus(Qt::OtherFocusReason);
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

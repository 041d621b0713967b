#include "ui/qt/widget_peer.h"

#include "ui/keyboard.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/keys.h"
#include "ui/qt/style.h"
#include "ui/qt/zoom.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <unordered_map>
#include <vector>

namespace ui::qt {

namespace {

// Which control a widget stands for, for the keys that reach it.
std::unordered_map<const QWidget*, WidgetPeer*>& peersByWidget()
{
    static std::unordered_map<const QWidget*, WidgetPeer*> peers;
    return peers;
}

} // namespace

WidgetPeer::WidgetPeer(ui::Control& control, QWidget* widget, bool owned)
    : control_(control)
    , widget_(widget)
    , owned_(owned)
{
    if (widget)
        peersByWidget()[widget] = this;
}

WidgetPeer::~WidgetPeer()
{
    if (widget_) {
        if (auto it = peersByWidget().find(widget_.data());
            it != peersByWidget().end() && it->second == this)
            peersByWidget().erase(it);
        if (owned_)
            delete widget_.data();
    }
}

WidgetPeer* peerAround(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto it = peersByWidget().find(w); it != peersByWidget().end())
            return it->second;
    return nullptr;
}

void WidgetPeer::changed(ui::Property property)
{
    if (widget_)
        mirror(property);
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

// Alt and a caption's access key in a form's window presses that push
// button, as ui has it; whether the key was one.
bool accessKey(QObject* watched, const QKeyEvent& event, bool press)
{
    if (!event.modifiers().testFlag(Qt::AltModifier) || !watched->isWidgetType())
        return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    WidgetPeer* form = peerAround(window);
    if (!form || form->control().kind() != ui::ControlKind::Form)
        return false;
    WidgetPeer* focused = peerAround(window->focusWidget());
    const ui::KeyAction action = ui::keyAction(form->control(),
        focused && focused != form ? &focused->control() : nullptr, keyPressOf(event));
    if (action.kind != ui::KeyAction::Kind::Press)
        return false;
    if (press)
        if (WidgetPeer* peer = widgetPeerOf(*action.control))
            if (auto* button = qobject_cast<QAbstractButton*>(peer->widget()))
                button->click();
    return true;
}

// Whether the user's latest press was a key's or the mouse's, and the
// focus frame shown from the first key on, as Qt shows it after a Tab.
class LatestInput : public QObject {
public:
    bool fromKeyboard = false;

private:
    // A key counts where the window's own controls take it. A menu's
    // command counts as the mouse's, as on Windows, where the menu keeps its
    // keys to itself; a box or dialog that a command opens leaves it as the
    // command began.
    void note(QObject* watched, bool key)
    {
        if (!watched->isWidgetType())
            return;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (qobject_cast<QMenu*>(window))
            fromKeyboard = false;
        else if (WidgetPeer* form = peerAround(window);
                 form && form->control().kind() == ui::ControlKind::Form)
            fromKeyboard = key;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken here, so that Qt's own shortcut for a caption's '&' does
            // not press the button first.
            if (accessKey(watched, *static_cast<QKeyEvent*>(event), false)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            note(watched, true);
            if (accessKey(watched, *static_cast<QKeyEvent*>(event), true))
                return true;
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
            note(watched, false);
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
    // Before Qt passes the focus on by its own rule.
    const ui::InputSource by = latestInput && latestInput->fromKeyboard ? ui::InputSource::Keyboard
                                                                        : ui::InputSource::Mouse;
    const ui::Control& root = ui::rootOf(control_);
    // The control is disabled already; until now it was a stop.
    std::vector<ui::Control*> before = ui::tabPlaces(root);
    std::erase_if(
        before, [this](const ui::Control* c) { return c != &control_ && !ui::isFocusStop(*c); });
    ui::Control* next = ui::focusAfterDisabled(root, control_, before, by);
    WidgetPeer* nextPeer = next ? widgetPeerOf(*next) : nullptr;
    QWidget* given = nextPeer ? nextPeer->widget() : nullptr;
    auto* window = qobject_cast<QMainWindow*>(widget_->window());
    WidgetPeer* rootPeer = widgetPeerOf(root);
    QWidget* client = window && rootPeer ? rootPeer->clientWidget() : nullptr;
    if (given)
        given->setFocus(Qt::OtherFocusReason);
    else if (client) {
        // To the window's client area, which takes no key: with no focus at
        // all, Qt would hand it to the first button when the window is
        // active again.
        given = client;
        given->setFocus(Qt::OtherFocusReason);
    } else
        widget_->clearFocus();
    // The control named may become a stop later in the same command; the
    // focus goes there then, as it would had it been decided at the end.
    ui::Control* named = control_.focusAfterDisabling();
    if (by == ui::InputSource::Keyboard && window && given && named && named != next
        && !ui::isFocusStop(*named))
        QMetaObject::invokeMethod(
            window,
            [window, named, wasGiven = QPointer<QWidget>(given)] {
                WidgetPeer* peer = widgetPeerOf(*named);
                if (peer && ui::isFocusStop(*named) && wasGiven
                    && window->focusWidget() == wasGiven)
                    peer->widget()->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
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
    // A menu item's peer is an action's; every other peer this back end makes
    // has a widget.
    if (control.kind() == ui::ControlKind::MenuItem)
        return nullptr;
    return static_cast<WidgetPeer*>(control.peer());
}

} // namespace ui::qt

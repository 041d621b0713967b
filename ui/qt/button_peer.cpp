#include "ui/bit_button.h"
#include "ui/input.h"
#include "ui/keyboard.h"
#include "ui/qt/glyphs.h"
#include "ui/qt/keys.h"
#include "ui/qt/style.h"
#include "ui/qt/widget_peer.h"
#include "ui/qt/zoom.h"
#include "ui/speed_button.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace ui::qt {

namespace {

class ButtonPeer : public WidgetPeer {
public:
    // A glyph of glyphSize pixels in the layout, none for 0.
    ButtonPeer(ui::Button& button, QAbstractButton* widget, int glyphSize)
        : WidgetPeer(button, widget)
        , glyphSize_(glyphSize)
    {
        QObject::connect(
            widget, &QAbstractButton::clicked, widget, [&button] { ui::sendClick(button); });
    }

protected:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget_.data()); }
    void syncBounds() override
    {
        WidgetPeer::syncBounds();
        if (glyphSize_ > 0) {
            const int side = zoomOf(control_).toPixels(glyphSize_);
            button()->setIconSize(QSize(side, side));
        }
    }
    void syncCaption() override { button()->setText(toQString(control_.caption())); }
    void syncColors() override
    {
        QPalette p;
        setRole(p, QPalette::ButtonText, control_.font().color, ui::clWindowText);
        widget_->setPalette(p);
    }

private:
    int glyphSize_;
};

constexpr int kBitButtonGlyph = 16;
constexpr int kSpeedButtonGlyph = 25;

bool isCloseButton(const ui::Button& button)
{
    return button.kind() == ControlKind::BitButton
        && static_cast<const ui::BitButton&>(button).buttonKind() == ui::BitButton::Kind::Close;
}

// Return and keypad Enter press the focused button, as Space does, by ui's
// rule; Qt's own buttons take them only in dialogs.
class PushButton : public QPushButton {
public:
    PushButton(ui::Button& button, QWidget* parent)
        : QPushButton(parent)
        , button_(button)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const ui::KeyAction action
            = ui::keyAction(ui::rootOf(button_), &button_, keyPressOf(*event));
        if (action.kind == ui::KeyAction::Kind::Press && action.control == &button_)
            click();
        else if (action.kind != ui::KeyAction::Kind::Swallow) {
            QPushButton::keyPressEvent(event);
            return;
        }
        event->accept();
    }

private:
    ui::Button& button_;
};

QPushButton* makePushButton(ui::Button& button, QWidget* parent)
{
    auto* w = new PushButton(button, parent);
    if (isCloseButton(button))
        w->setIcon(glyphIcon(ui::Glyph::Close));
    return w;
}

// A raised button showing its glyph, drawn and pressed in like the other
// buttons, not flat until the pointer comes; it never takes the focus away
// from where the user is.
QToolButton* makeToolButton(ui::SpeedButton& button, QWidget* parent)
{
    auto* w = new QToolButton(parent);
    w->setAutoRaise(false);
    w->setFocusPolicy(Qt::NoFocus);
    w->setIcon(glyphIcon(button.glyph()));
    w->setToolButtonStyle(
        button.caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    return w;
}

} // namespace

std::unique_ptr<WidgetPeer> makeSpeedButtonPeer(ui::Control& control, QWidget* parent)
{
    auto& speed = static_cast<ui::SpeedButton&>(control);
    return std::make_unique<ButtonPeer>(speed, makeToolButton(speed, parent), kSpeedButtonGlyph);
}

std::unique_ptr<WidgetPeer> makeButtonPeer(ui::Control& control, QWidget* parent)
{
    auto& button = static_cast<ui::Button&>(control);
    return std::make_unique<ButtonPeer>(
        button, makePushButton(button, parent), isCloseButton(button) ? kBitButtonGlyph : 0);
}

} // namespace ui::qt

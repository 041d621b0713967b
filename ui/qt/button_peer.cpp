#include "ui/bit_button.h"
#include "ui/input.h"
#include "ui/qt/glyphs.h"
#include "ui/qt/style.h"
#include "ui/qt/widget_peer.h"
#include "ui/speed_button.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace ui::qt {

namespace {

class ButtonPeer : public WidgetPeer {
public:
    ButtonPeer(ui::Button& button, QAbstractButton* widget)
        : WidgetPeer(button, widget)
    {
        QObject::connect(
            widget, &QAbstractButton::clicked, widget, [&button] { ui::sendClick(button); });
    }

protected:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget_.data()); }
    void syncCaption() override { button()->setText(toQString(control_.caption())); }
    void syncColors() override
    {
        QPalette p;
        setRole(p, QPalette::ButtonText, control_.font().color, ui::clWindowText);
        widget_->setPalette(p);
    }
};

// Return and keypad Enter press the focused button, as Space does; Qt's own
// buttons take them only in dialogs.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // A key held down presses once: focus moves on from "Spiel
            // starten" to "Spiel zurücksetzen", which must not take the repeat.
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QPushButton* makePushButton(ui::Button& button, QWidget* parent)
{
    auto* w = new PushButton(parent);
    auto* bit = dynamic_cast<ui::BitButton*>(&button);
    if (bit && bit->kind() == ui::BitButton::Kind::Close) {
        constexpr int kGlyph = 16;
        w->setIcon(glyphIcon(ui::Glyph::Close));
        w->setIconSize(QSize(kGlyph, kGlyph));
    }
    return w;
}

// A raised button showing its glyph, drawn and pressed in like the other
// buttons, not flat until the pointer comes; it never takes the focus away
// from where the player is.
QToolButton* makeToolButton(ui::SpeedButton& button, QWidget* parent)
{
    constexpr int kGlyph = 25;
    auto* w = new QToolButton(parent);
    w->setAutoRaise(false);
    w->setFocusPolicy(Qt::NoFocus);
    w->setIcon(glyphIcon(button.glyph()));
    w->setIconSize(QSize(kGlyph, kGlyph));
    w->setToolButtonStyle(
        button.caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    return w;
}

} // namespace

std::unique_ptr<WidgetPeer> makeButtonPeer(ui::Control& control, QWidget* parent)
{
    if (auto* speed = dynamic_cast<ui::SpeedButton*>(&control))
        return std::make_unique<ButtonPeer>(*speed, makeToolButton(*speed, parent));
    if (auto* button = dynamic_cast<ui::Button*>(&control))
        return std::make_unique<ButtonPeer>(*button, makePushButton(*button, parent));
    return nullptr;
}

} // namespace ui::qt

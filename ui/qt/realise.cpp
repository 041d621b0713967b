#include "ui/qt/realise.h"

#include "ui/bit_button.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/qt/glyphs.h"
#include "ui/qt/style.h"
#include "ui/qt/widgets.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

namespace ui::qt {

namespace {

QRect toQRect(const ui::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

// Puts a control's colour into a palette role unless it is the desktop's
// colour that the role inherits anyway; inherited roles follow the desktop.
void setRole(QPalette& palette, QPalette::ColorRole role, ui::Color color,
    std::optional<ui::Color> inherited)
{
    if (inherited && color == *inherited)
        return;
    palette.setColor(role, resolveColor(color));
}

// The peer of a control with a widget of its own. It owns the widget and
// mirrors every property change onto it.
class WidgetPeer : public ui::ControlPeer {
public:
    WidgetPeer(ui::Control& control, QWidget* widget, bool owned = true)
        : control_(control)
        , widget_(widget)
        , owned_(owned)
    {
    }

    ~WidgetPeer() override
    {
        if (owned_ && widget_)
            delete widget_.data();
    }

    QWidget* widget() const { return widget_; }
    // Where the control's children go; nullptr for a control that holds
    // none.
    virtual QWidget* clientWidget() const { return nullptr; }

    void changed(ui::Property property) override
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

    // Brings the new widget up to the control's state.
    virtual void syncAll()
    {
        syncBounds();
        syncFont();
        syncCaption();
        syncEnabled();
        syncHint();
        syncVisible();
    }

protected:
    virtual void syncBounds() { widget_->setGeometry(toQRect(control_.bounds())); }
    virtual void syncCaption() { }
    virtual void syncFont()
    {
        widget_->setFont(toQFont(control_.font()));
        syncColors();
    }
    virtual void syncColors() { }
    virtual void syncEnabled() { widget_->setEnabled(control_.enabled()); }
    virtual void syncVisible() { widget_->setVisible(control_.visible()); }
    virtual void syncHint()
    {
        // Tooltips only where the control asks for them.
        widget_->setToolTip(control_.showHint() ? toQString(control_.hint()) : QString());
    }
    virtual void syncLines() { }
    virtual void syncClosed() { }

    ui::Control& control_;
    QPointer<QWidget> widget_;

private:
    bool owned_;
};

// Repaints what a graphic child covers, and only that.
void repaintChild(QWidget* widget, const ui::Control& child, ui::Property property)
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
        // A shape looks the same either way; a label greys out.
        if (!child.visible() || !dynamic_cast<const ui::Label*>(&child))
            return;
        break;
    default:
        return;
    }
    widget->update(paintedRect(child));
}

QPalette containerPalette(bool enabled)
{
    return enabled ? QPalette() : ungreyedPalette(QPalette());
}

class ContainerPeer : public WidgetPeer {
public:
    ContainerPeer(ui::Control& control, ContainerWidget::Frame frame, QWidget* parent)
        : WidgetPeer(control, new ContainerWidget(control, frame, parent))
    {
    }
    ~ContainerPeer() override
    {
        if (auto* w = container())
            w->detach();
    }

    QWidget* clientWidget() const override { return widget_; }

    void childChanged(ui::Control& child, ui::Property property) override
    {
        if (widget_)
            repaintChild(widget_, child, property);
    }

protected:
    ContainerWidget* container() const { return static_cast<ContainerWidget*>(widget_.data()); }
    void syncCaption() override { widget_->update(); }
    void syncColors() override { widget_->update(); }
    void syncEnabled() override
    {
        // Disabled, it takes no input, and neither does anything inside; but
        // what is inside keeps its colours.
        container()->setPaletteQuietly(containerPalette(control_.enabled()));
        widget_->setEnabled(control_.enabled());
    }
};

class FormPeer : public WidgetPeer {
public:
    explicit FormPeer(ui::Form& form)
        : WidgetPeer(form, new FormWindow(form))
        , form_(form)
    {
        client_ = new ContainerWidget(form, ContainerWidget::Frame::None, window());
        window()->setCentralWidget(client_);
    }
    ~FormPeer() override
    {
        if (client_)
            client_->detach();
        if (widget_)
            window()->detach();
    }

    FormWindow* window() const { return static_cast<FormWindow*>(widget_.data()); }
    QWidget* clientWidget() const override { return client_; }

    void childChanged(ui::Control& child, ui::Property property) override
    {
        if (client_)
            repaintChild(client_, child, property);
    }

    void syncAll() override
    {
        syncBounds();
        syncFont();
        syncCaption();
        syncEnabled();
        // The event loop shows the window.
    }

    // The client area gets the form's client size; the menu bar sits above.
    void fitWindow()
    {
        int width = form_.clientWidth() > 0 ? form_.clientWidth() : form_.width();
        int height = form_.clientHeight() > 0 ? form_.clientHeight() : form_.height();
        if (QMenuBar* bar = window()->menuWidget() ? window()->menuBar() : nullptr)
            height += bar->sizeHint().height();
        window()->resize(width, height);
    }

protected:
    // The outer frame's place; the size follows the client area.
    void syncBounds() override { window()->move(form_.left(), form_.top()); }
    void syncCaption() override { window()->setWindowTitle(toQString(form_.caption())); }
    void syncFont() override { window()->setFont(toQFont(form_.font())); }
    void syncColors() override
    {
        if (client_)
            client_->update();
    }
    void syncEnabled() override
    {
        if (!client_)
            return;
        client_->setPaletteQuietly(containerPalette(form_.enabled()));
        client_->setEnabled(form_.enabled());
    }
    void syncClosed() override { window()->hide(); }

private:
    ui::Form& form_;
    QPointer<ContainerWidget> client_;
};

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

QPushButton* makePushButton(ui::Button& button, QWidget* parent)
{
    auto* w = new QPushButton(parent);
    auto* bit = dynamic_cast<ui::BitButton*>(&button);
    if (bit && bit->kind() == ui::BitButton::Kind::Close) {
        constexpr int kGlyph = 16;
        w->setIcon(glyphIcon(ui::Glyph::Close));
        w->setIconSize(QSize(kGlyph, kGlyph));
    }
    return w;
}

// A flat tool button showing its glyph; it never takes the focus away from
// where the player is.
QToolButton* makeToolButton(ui::SpeedButton& button, QWidget* parent)
{
    constexpr int kGlyph = 25;
    auto* w = new QToolButton(parent);
    w->setAutoRaise(true);
    w->setFocusPolicy(Qt::NoFocus);
    w->setIcon(glyphIcon(button.glyph()));
    w->setIconSize(QSize(kGlyph, kGlyph));
    w->setToolButtonStyle(
        button.caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    return w;
}

class StaticTextPeer : public WidgetPeer {
public:
    StaticTextPeer(ui::StaticText& text, QWidget* parent)
        : WidgetPeer(text, new CaptionLabel(parent))
    {
        label()->setTextFormat(Qt::PlainText);
        label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    CaptionLabel* label() const { return static_cast<CaptionLabel*>(widget_.data()); }
    void syncBounds() override
    {
        const int m = kLabelOverhang;
        widget_->setGeometry(toQRect(control_.bounds()).adjusted(-m, -m, m, m));
    }
    void syncCaption() override
    {
        label()->setText(withoutMnemonic(toQString(control_.caption())));
    }
    void syncColors() override
    {
        QPalette p;
        setRole(p, QPalette::WindowText, control_.font().color, ui::clWindowText);
        // On the container's own face it stays see-through.
        const bool ownFace = control_.color() != ui::clBtnFace;
        if (ownFace)
            setRole(p, QPalette::Window, control_.color(), std::nullopt);
        label()->setOwnFace(ownFace);
        label()->setPalette(p);
    }
};

class EditPeer : public WidgetPeer {
public:
    EditPeer(ui::Edit& edit, QWidget* parent)
        : WidgetPeer(edit, new QLineEdit(parent))
        , edit_(edit)
    {
        line()->setReadOnly(edit.readOnly());
    }

protected:
    QLineEdit* line() const { return static_cast<QLineEdit*>(widget_.data()); }
    void syncCaption() override
    {
        line()->setText(toQString(edit_.text()));
        // Show the start of a long text, as the player reads it.
        line()->setCursorPosition(0);
    }
    void syncColors() override
    {
        QPalette p;
        setRole(p, QPalette::Text, control_.font().color, ui::clWindowText);
        setRole(p, QPalette::Base, control_.color(), std::nullopt);
        line()->setPalette(p);
    }

private:
    ui::Edit& edit_;
};

class MemoPeer : public WidgetPeer {
public:
    MemoPeer(ui::Memo& memo, QWidget* parent)
        : WidgetPeer(memo, new QPlainTextEdit(parent))
        , memo_(memo)
    {
        QPlainTextEdit* t = text();
        t->setReadOnly(memo.readOnly());
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->document()->setDocumentMargin(1);
        // The text is the memo's; nothing typed or dropped may change it
        // behind the memo's back.
        t->setUndoRedoEnabled(false);
    }

protected:
    QPlainTextEdit* text() const { return static_cast<QPlainTextEdit*>(widget_.data()); }
    void syncColors() override
    {
        QPalette p;
        setRole(p, QPalette::Text, control_.font().color, ui::clWindowText);
        setRole(p, QPalette::Base, control_.color(), std::nullopt);
        text()->setPalette(p);
    }
    // A file's worth of lines arrives one line at a time: a hidden memo
    // takes them when it is shown, a visible one once the burst is over.
    void syncLines() override
    {
        stale_ = true;
        if (!memo_.visible() || pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, widget_, [this] {
            pending_ = false;
            if (memo_.visible())
                applyLines();
        });
    }
    void syncVisible() override
    {
        if (memo_.visible() && stale_)
            applyLines();
        WidgetPeer::syncVisible();
    }

private:
    void applyLines()
    {
        QStringList lines;
        lines.reserve(qsizetype(memo_.lineCount()));
        for (const std::string& l : memo_.lines())
            lines.append(toQString(l));
        text()->setPlainText(lines.join(QLatin1Char('\n')));
        stale_ = false;
    }

    ui::Memo& memo_;
    bool stale_ = true;
    bool pending_ = false;
};

// The menu bar belongs to the window; this peer only points at it.
class MainMenuPeer : public WidgetPeer {
public:
    MainMenuPeer(ui::MainMenu& menu, QMenuBar* bar)
        : WidgetPeer(menu, bar, false)
    {
    }

protected:
    void syncBounds() override { }
    void syncHint() override { }
};

class MenuItemPeer : public ui::ControlPeer {
public:
    // A title (an item with items of its own) becomes a menu, any other item
    // an action of the menu or bar it sits in.
    MenuItemPeer(ui::MenuItem& item, QWidget* container)
        : item_(item)
    {
        if (hasItems(item)) {
            menu_ = new QMenu(container);
            menu_->setFont(toQFont(item.font()));
            action_ = menu_->menuAction();
        } else {
            action_ = new QAction(container);
            QObject::connect(
                action_, &QAction::triggered, action_, [&item] { ui::sendClick(item); });
        }
        container->addAction(action_);
        sync();
    }

    ~MenuItemPeer() override
    {
        if (menu_)
            delete menu_.data();
        else if (action_)
            delete action_.data();
    }

    QAction* action() const { return action_; }
    QMenu* menu() const { return menu_; }

    void changed(ui::Property) override
    {
        if (action_)
            sync();
    }

    static bool hasItems(const ui::MenuItem& item)
    {
        return std::any_of(item.children().begin(), item.children().end(),
            [](const ui::Control* c) { return dynamic_cast<const ui::MenuItem*>(c); });
    }

private:
    void sync()
    {
        action_->setSeparator(item_.caption() == "-");
        action_->setText(toQString(item_.caption()));
        action_->setEnabled(item_.enabled());
        action_->setVisible(item_.visible());
    }

    ui::MenuItem& item_;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

std::unique_ptr<WidgetPeer> makePeer(ui::Control& c, QWidget* parent)
{
    using Frame = ContainerWidget::Frame;
    if (dynamic_cast<ui::Form*>(&c) || dynamic_cast<ui::MainMenu*>(&c)
        || dynamic_cast<ui::MenuItem*>(&c))
        return nullptr;
    if (dynamic_cast<ui::Panel*>(&c))
        return std::make_unique<ContainerPeer>(c, Frame::RaisedBevel, parent);
    if (dynamic_cast<ui::GroupBox*>(&c))
        return std::make_unique<ContainerPeer>(c, Frame::GroupBox, parent);
    if (auto* b = dynamic_cast<ui::SpeedButton*>(&c))
        return std::make_unique<ButtonPeer>(*b, makeToolButton(*b, parent));
    if (auto* b = dynamic_cast<ui::Button*>(&c))
        return std::make_unique<ButtonPeer>(*b, makePushButton(*b, parent));
    if (auto* t = dynamic_cast<ui::StaticText*>(&c))
        return std::make_unique<StaticTextPeer>(*t, parent);
    if (auto* e = dynamic_cast<ui::Edit*>(&c))
        return std::make_unique<EditPeer>(*e, parent);
    if (auto* m = dynamic_cast<ui::Memo*>(&c))
        return std::make_unique<MemoPeer>(*m, parent);
    // Anything else holds other controls, without a frame.
    return std::make_unique<ContainerPeer>(c, Frame::None, parent);
}

void realiseChildren(ui::Control& parent, QWidget* parentWidget)
{
    for (ui::Control* child : parent.children()) {
        if (child->isGraphic())
            continue;
        std::unique_ptr<WidgetPeer> peer = makePeer(*child, parentWidget);
        if (!peer)
            continue;
        WidgetPeer* raw = peer.get();
        child->setPeer(std::move(peer));
        raw->syncAll();
        if (QWidget* client = raw->clientWidget())
            realiseChildren(*child, client);
    }
}

void realiseMenuItems(ui::Control& parent, QWidget* container)
{
    for (ui::Control* child : parent.children()) {
        auto* item = dynamic_cast<ui::MenuItem*>(child);
        if (!item)
            continue;
        auto peer = std::make_unique<MenuItemPeer>(*item, container);
        QMenu* menu = peer->menu();
        item->setPeer(std::move(peer));
        if (menu)
            realiseMenuItems(*item, menu);
    }
}

void realiseMenu(ui::MainMenu& menu, FormWindow& window)
{
    QMenuBar* bar = window.menuBar();
    auto peer = std::make_unique<MainMenuPeer>(menu, bar);
    MainMenuPeer* raw = peer.get();
    menu.setPeer(std::move(peer));
    raw->syncAll();
    realiseMenuItems(menu, bar);
}

WidgetPeer* widgetPeerOf(const ui::Control& c)
{
    return dynamic_cast<WidgetPeer*>(c.peer());
}

// Children in their tab order, those without a place last, as made.
std::vector<ui::Control*> inTabOrder(const ui::Control& parent)
{
    std::vector<ui::Control*> kids;
    for (ui::Control* c : parent.children())
        if (!c->isGraphic() && widgetPeerOf(*c))
            kids.push_back(c);
    std::stable_sort(kids.begin(), kids.end(), [](const ui::Control* a, const ui::Control* b) {
        auto key = [](const ui::Control* c) { return c->tabOrder() < 0 ? INT_MAX : c->tabOrder(); };
        return key(a) < key(b);
    });
    return kids;
}

void collectFocusChain(const ui::Control& parent, std::vector<QWidget*>& chain)
{
    for (ui::Control* c : inTabOrder(parent)) {
        WidgetPeer* peer = widgetPeerOf(*c);
        QWidget* w = peer->widget();
        if (peer->clientWidget()) {
            collectFocusChain(*c, chain);
        } else if (c->tabOrder() < 0) {
            w->setFocusPolicy(Qt::NoFocus);
        } else if (w->focusPolicy() != Qt::NoFocus) {
            chain.push_back(w);
        }
    }
}

void applyTabOrder(ui::Form& form)
{
    std::vector<QWidget*> chain;
    collectFocusChain(form, chain);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (!chain.empty())
        chain.front()->setFocus();
}

} // namespace

QWidget* realise(ui::Form& form)
{
    if (auto* existing = dynamic_cast<FormPeer*>(form.peer()))
        return existing->widget();
    auto peer = std::make_unique<FormPeer>(form);
    FormPeer* raw = peer.get();
    form.setPeer(std::move(peer));
    // The window's font first, so that its widgets are made in it rather
    // than laid out in the desktop's font and then all over again.
    raw->syncAll();
    realiseChildren(form, raw->clientWidget());
    if (ui::MainMenu* menu = form.menu())
        realiseMenu(*menu, *raw->window());
    raw->fitWindow();
    applyTabOrder(form);
    return raw->widget();
}

QWidget* widgetOf(const ui::Control& control)
{
    WidgetPeer* peer = widgetPeerOf(control);
    return peer ? peer->widget() : nullptr;
}

QWidget* clientWidgetOf(const ui::Form& form)
{
    auto* peer = dynamic_cast<FormPeer*>(form.peer());
    return peer ? peer->clientWidget() : nullptr;
}

QAction* actionOf(const ui::MenuItem& item)
{
    auto* peer = dynamic_cast<MenuItemPeer*>(item.peer());
    return peer ? peer->action() : nullptr;
}

} // namespace ui::qt

#include "ui/qt/menu_peer.h"

#include "ui/input.h"
#include "ui/menu_keys.h"
#include "ui/qt/keys.h"
#include "ui/qt/style.h"
#include "ui/qt/zoom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <memory>

namespace ui::qt {

namespace {

bool hasItems(const ui::MenuItem& item)
{
    return std::any_of(item.children().begin(), item.children().end(),
        [](const ui::Control* c) { return c->kind() == ControlKind::MenuItem; });
}

void realiseMenuItems(ui::Control& parent, QWidget* container)
{
    for (ui::Control* child : parent.children()) {
        if (child->kind() != ControlKind::MenuItem)
            continue;
        auto* item = static_cast<ui::MenuItem*>(child);
        auto peer = std::make_unique<MenuItemPeer>(*item, container);
        QMenu* menu = peer->menu();
        item->setPeer(std::move(peer));
        if (menu)
            realiseMenuItems(*item, menu);
    }
}

// The menus' look on the application's style, with the highlight resting on
// greyed items too (ui::menuKeyAction): Qt's own first item and the mouse's
// hover then agree with the keys, and the highlight shows there, in the
// greyed colours, where a style draws none.
class MenuStyle : public QProxyStyle {
public:
    MenuStyle()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returned) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if (element == CE_MenuItem && option->state.testFlag(State_Selected)
            && !option->state.testFlag(State_Enabled)) {
            painter->fillRect(
                option->rect, option->palette.color(QPalette::Disabled, QPalette::Highlight));
            QStyleOptionMenuItem plain = *static_cast<const QStyleOptionMenuItem*>(option);
            plain.state &= ~State_Selected;
            plain.palette.setColor(QPalette::Disabled, QPalette::Text,
                option->palette.color(QPalette::Disabled, QPalette::HighlightedText));
            plain.palette.setColor(QPalette::Disabled, QPalette::WindowText,
                option->palette.color(QPalette::Disabled, QPalette::HighlightedText));
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* menuStyle()
{
    // Made once for every menu of an application, and left to it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

QAction* actionOf(ui::MenuItem& item)
{
    return item.peer() ? static_cast<MenuItemPeer*>(item.peer())->action() : nullptr;
}

// Hands the keys of an open menu to ui's rule and does what it says; the
// keys it leaves (Left, Right, Escape) are Qt's.
class MenuKeys : public QObject {
public:
    MenuKeys(ui::MenuItem& title, QMenu* menu)
        : QObject(menu)
        , title_(title)
        , menu_(menu)
    {
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || choosing_)
            return false;
        const std::vector<ui::MenuItem*> items = ui::menuItems(title_);
        int highlighted = -1;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (menu_->activeAction() && actionOf(*items[i]) == menu_->activeAction())
                highlighted = int(i);
        const ui::MenuKeyAction a
            = ui::menuKeyAction(title_, highlighted, keyPressOf(*static_cast<QKeyEvent*>(event)));
        switch (a.kind) {
        case ui::MenuKeyAction::Kind::None:
            return false;
        case ui::MenuKeyAction::Kind::Swallow:
            return true;
        case ui::MenuKeyAction::Kind::Highlight:
            menu_->setActiveAction(actionOf(*items[std::size_t(a.item)]));
            return true;
        case ui::MenuKeyAction::Kind::Close:
            closeAll();
            return true;
        case ui::MenuKeyAction::Kind::Choose:
            break;
        }
        // Chosen as Qt chooses with Return: the menus close up to the bar,
        // then the command runs (or the item's own menu opens).
        menu_->setActiveAction(actionOf(*items[std::size_t(a.item)]));
        QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        choosing_ = true;
        QCoreApplication::sendEvent(menu_, &choose);
        choosing_ = false;
        return true;
    }

private:
    // As a command closes them: this menu and those it was opened from, and
    // the menu bar's keyboard mode, which Escape ends.
    void closeAll()
    {
        QWidget* up = menu_;
        while (auto* menu = qobject_cast<QMenu*>(up)) {
            up = menu->parentWidget();
            menu->hide();
        }
        if (auto* bar = qobject_cast<QMenuBar*>(up)) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &escape);
        }
    }

    ui::MenuItem& title_;
    QMenu* menu_;
    bool choosing_ = false;
};

} // namespace

MenuItemPeer::MenuItemPeer(ui::MenuItem& item, QWidget* container)
    : item_(item)
{
    if (hasItems(item)) {
        menu_ = new QMenu(container);
        menu_->setStyle(menuStyle());
        new MenuKeys(item, menu_);
        syncFont();
        action_ = menu_->menuAction();
    } else {
        action_ = new QAction(container);
        QObject::connect(action_, &QAction::triggered, action_, [&item] { ui::sendClick(item); });
    }
    container->addAction(action_);
    sync();
}

MenuItemPeer::~MenuItemPeer()
{
    // A menu owns its menuAction(), so deleting the menu removes both.
    if (menu_)
        delete menu_.data();
    else if (action_)
        delete action_.data();
}

void MenuItemPeer::changed(ui::Property property)
{
    if (property == ui::Property::Font)
        syncFont();
    if (action_)
        sync();
}

void MenuItemPeer::syncFont()
{
    // A plain action has no menu, so a font change does nothing here.
    if (menu_)
        menu_->setFont(toQFont(zoomOf(item_).font(item_.font())));
}

void MenuItemPeer::sync()
{
    action_->setSeparator(item_.caption() == "-");
    action_->setText(toQString(item_.caption()));
    action_->setEnabled(item_.enabled());
    action_->setVisible(item_.visible());
}

void realiseMenu(ui::MainMenu& menu, QMenuBar& bar)
{
    auto peer = std::make_unique<MainMenuPeer>(menu, &bar);
    MainMenuPeer* raw = peer.get();
    menu.setPeer(std::move(peer));
    raw->syncAll();
    realiseMenuItems(menu, &bar);
}

} // namespace ui::qt

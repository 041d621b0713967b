#include "ui/qt/menu_peer.h"

#include "ui/input.h"
#include "ui/qt/style.h"
#include "ui/qt/zoom.h"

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

} // namespace

MenuItemPeer::MenuItemPeer(ui::MenuItem& item, QWidget* container)
    : item_(item)
{
    if (hasItems(item)) {
        menu_ = new QMenu(container);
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

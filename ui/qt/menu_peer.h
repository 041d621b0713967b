#pragma once

#include "ui/menu.h"
#include "ui/qt/widget_peer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace ui::qt {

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

// A title (an item with items of its own) becomes a menu, any other item an
// action of the menu or bar it sits in.
class MenuItemPeer : public ui::ControlPeer {
public:
    MenuItemPeer(ui::MenuItem& item, QWidget* container);
    ~MenuItemPeer() override;

    QAction* action() const { return action_; }
    QMenu* menu() const { return menu_; }

    void changed(ui::Property) override;

private:
    void sync();
    // A menu's items at its window's zoom.
    void syncFont();

    ui::MenuItem& item_;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

// Gives the menu and every item in it a peer, inside the window's bar.
void realiseMenu(ui::MainMenu& menu, QMenuBar& bar);

} // namespace ui::qt

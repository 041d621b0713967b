/*
 * Carries a menu item's changes of caption and enabled state over to the native menu: changed()
 * edits the one command the peer stands for, then has the form's menu bar redrawn.
 */
#include "ui/menu.h"
#include "ui/win32/peer_kinds.h"
#include "ui/win32/text.h"

#include <memory>
#include <string>

namespace ui::win32 {

namespace {

class MenuItemPeer : public ui::ControlPeer {
public:
    MenuItemPeer(ui::MenuItem& item, HMENU menu, UINT id, HWND form)
        : item_(item)
        , menu_(menu)
        , id_(id)
        , form_(form)
    {
    }
    void changed(ui::Property property) override
    {
        if (property == ui::Property::Enabled) {
            // Found by command id, not by position, so the order of the items does not matter.
            EnableMenuItem(menu_, id_, MF_BYCOMMAND | (item_.enabled() ? MF_ENABLED : MF_GRAYED));
            DrawMenuBar(form_);
        } else if (property == ui::Property::Caption) {
            MENUITEMINFOW info {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_STRING;
            // A local copy, because dwTypeData wants a writable pointer; the menu keeps its own
            // text after the call.
            std::wstring text = toWide(item_.caption());
            info.dwTypeData = text.data();
            SetMenuItemInfoW(menu_, id_, FALSE, &info);
            DrawMenuBar(form_);
        }
    }

private:
    // Nothing here is owned: the item must outlive its peer.
    ui::MenuItem& item_;
    HMENU menu_;
    UINT id_;
    HWND form_;
};

} // namespace

std::unique_ptr<ui::ControlPeer> makeMenuItemPeer(
    ui::MenuItem& item, HMENU menu, UINT id, HWND form)
{
    return std::make_unique<MenuItemPeer>(item, menu, id, form);
}

} // namespace ui::win32

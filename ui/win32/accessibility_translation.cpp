// The model's reading (ui/accessibility.h) in Active Accessibility's terms:
// nothing here decides what a control is, only how Windows says it.

#include "ui/cell_grid.h"
#include "ui/win32/accessibility_tree.h"

namespace ui::win32 {

LONG msaaRole(const ui::AccessibleNode& node)
{
    switch (node.role()) {
    case ui::AccessibleRole::Window:
        // Our object answers for the client area; the system's for the
        // window around it.
        return ROLE_SYSTEM_CLIENT;
    case ui::AccessibleRole::MenuBar:
        return ROLE_SYSTEM_MENUBAR;
    case ui::AccessibleRole::Menu:
    case ui::AccessibleRole::MenuItem:
        return ROLE_SYSTEM_MENUITEM;
    case ui::AccessibleRole::PushButton:
    case ui::AccessibleRole::ToolButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ui::AccessibleRole::Label:
        // A message that appears is news, as a notification is on Linux.
        return node.state().announced ? ROLE_SYSTEM_ALERT : ROLE_SYSTEM_STATICTEXT;
    case ui::AccessibleRole::TextField:
    case ui::AccessibleRole::MultiLineText:
        return ROLE_SYSTEM_TEXT;
    case ui::AccessibleRole::Table:
        return ROLE_SYSTEM_TABLE;
    case ui::AccessibleRole::TableCell:
        return ROLE_SYSTEM_CELL;
    case ui::AccessibleRole::None:
    case ui::AccessibleRole::Panel:
    case ui::AccessibleRole::GroupBox:
        break;
    }
    return ROLE_SYSTEM_GROUPING;
}

LONG msaaState(const ui::AccessibleNode& node)
{
    const ui::AccessibleState m = node.state();
    LONG s = 0;
    if (m.invisible)
        s |= STATE_SYSTEM_INVISIBLE;
    if (m.unavailable)
        s |= STATE_SYSTEM_UNAVAILABLE;
    if (m.focusable)
        s |= STATE_SYSTEM_FOCUSABLE;
    if (m.readOnly)
        s |= STATE_SYSTEM_READONLY;
    return s;
}

std::string msaaValue(const ui::AccessibleNode& node)
{
    std::string out;
    for (const char c : node.value()) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace ui::win32

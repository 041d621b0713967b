/*
 * Searches the control tree depth first, so among several reachable open-folder buttons the first
 * in child order wins, parents before their descendants.
 */
#include "ui/file_drop.h"

#include "ui/speed_button.h"

namespace ui {

Control* fileDropTarget(const Control& root)
{
    for (Control* child : root.children()) {
        if (child->kind() == ControlKind::SpeedButton
            && static_cast<SpeedButton*>(child)->glyph() == Glyph::OpenFolder && child->reachable())
            return child;
        if (Control* inside = fileDropTarget(*child))
            return inside;
    }
    return nullptr;
}

} // namespace ui

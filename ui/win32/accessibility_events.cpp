// What the tree tells clients as it happens: the focus, a cell's state, a
// message that appears, a text that changes. WinEvents name their object by
// the form's window and a child id that any object of ours resolves.

#include "ui/cell_grid.h"
#include "ui/win32/accessibility_tree.h"

namespace ui::win32 {

void FormAccessibility::Tree::raise(DWORD event, Target t)
{
    HWND hwnd = formWindow;
    LONG id = uniqueId(t);
    if (t.cell >= 0) {
        // The grid's own window where we know it, with the cell as its
        // child, as a table of its own window would say.
        for (const auto& [window, index] : windows) {
            if (index == t.control && IsWindow(window)) {
                hwnd = window;
                id = t.cell + 1;
                break;
            }
        }
    } else if (t.control == 0) {
        id = CHILDID_SELF;
    }
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, id);
}

void FormAccessibility::cursorMoved(int cell)
{
    Tree& tree = *tree_;
    for (std::size_t i = 0; i < tree.controls.size(); ++i) {
        const ui::CellGrid* grid = tree.controls[i]->cellGrid();
        if (!grid || cell < 0 || cell >= grid->count())
            continue;
        // The cursor is where the screen reader's focus is while the grid
        // has the keyboard; before the back end says where the focus is,
        // the window with the keyboard focus tells.
        if (tree.focused() == tree.controls[i])
            tree.raise(EVENT_OBJECT_FOCUS, { int(i), cell });
        return;
    }
}

void FormAccessibility::shown(const ui::Control& label)
{
    Tree& tree = *tree_;
    const auto found = tree.indexOf.find(&label);
    if (!tree.form || found == tree.indexOf.end() || !label.visible())
        return;
    const Tree::Target t { found->second, -1 };
    tree.raise(EVENT_OBJECT_SHOW, t);
    // A message that appears is read out at once.
    tree.raise(EVENT_OBJECT_LIVEREGIONCHANGED, t);
}

void FormAccessibility::focusChanged(const ui::Control* control)
{
    Tree& tree = *tree_;
    tree.focus = control;
    tree.focusKnown = true;
    if (!control)
        return;
    // A native control's window raises its own focus event; the grid says
    // which of its cells has the focus.
    if (const ui::CellGrid* grid = control->cellGrid()) {
        const auto found = tree.indexOf.find(control);
        if (found != tree.indexOf.end() && grid->count() > 0)
            tree.raise(EVENT_OBJECT_FOCUS, { found->second, grid->cursor() });
    }
}

void FormAccessibility::changed(const ui::Control& control, ui::Property property)
{
    Tree& tree = *tree_;
    if (!tree.form)
        return;
    const ui::Control* parent = control.parent();
    if (const ui::CellGrid* grid = parent ? parent->cellGrid() : nullptr) {
        const auto owner = tree.indexOf.find(parent);
        const int k = grid->indexAt(control.left(), control.top());
        // The grid's container also holds what is not a cell (the hidden
        // grid, coordinate labels): those say nothing.
        if (owner == tree.indexOf.end() || k < 0 || &grid->cell(k) != &control)
            return;
        if (property == ui::Property::BrushColor)
            tree.raise(EVENT_OBJECT_DESCRIPTIONCHANGE, { owner->second, k });
        if (property == ui::Property::BrushColor || property == ui::Property::Enabled)
            tree.raise(EVENT_OBJECT_STATECHANGE, { owner->second, k });
        return;
    }
    const auto found = tree.indexOf.find(&control);
    if (found == tree.indexOf.end())
        return;
    const Tree::Target t { found->second, -1 };
    switch (property) {
    case ui::Property::Caption:
        // A field's caption is its value.
        if (ui::AccessibleNode(control).role() == ui::AccessibleRole::TextField)
            tree.raise(EVENT_OBJECT_VALUECHANGE, t);
        else
            tree.raise(EVENT_OBJECT_NAMECHANGE, t);
        break;
    case ui::Property::Lines:
        tree.raise(EVENT_OBJECT_VALUECHANGE, t);
        break;
    case ui::Property::Hint: {
        // A glyph-only button is named by its hint; a shown one describes.
        const ui::AccessibleNode node(control);
        if (node.name() == control.hint())
            tree.raise(EVENT_OBJECT_NAMECHANGE, t);
        if (!node.description().empty())
            tree.raise(EVENT_OBJECT_DESCRIPTIONCHANGE, t);
        break;
    }
    case ui::Property::Enabled:
        tree.raise(EVENT_OBJECT_STATECHANGE, t);
        break;
    case ui::Property::Visible:
        // Only shown() reads a message out, so that a back end that reports
        // it both ways has it read once.
        tree.raise(control.visible() ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, t);
        break;
    default:
        break;
    }
}

} // namespace ui::win32

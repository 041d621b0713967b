/*
 * Answers a back end's questions about one node of the screen reader's tree by reading the control
 * and its cell grid at the moment of the call, so nothing here is cached. The answers tell three
 * cases apart: an empty node gets a neutral result, a cell is answered through the grid of its
 * container, and for a control its kind mostly decides. accessibleSeen() and children() settle
 * which objects the tree holds, and childCount() and child() have to agree with them on number and
 * order. A node holds a bare pointer, so the control must outlive it.
 */
#include "ui/accessibility.h"

#include "ui/cell_grid.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/mnemonic.h"

namespace ui {

namespace {

bool hiddenWithin(const Control& c)
{
    // Starting at the control itself lets its own flag and those of its ancestors count alike.
    for (const Control* p = &c; p; p = p->parent())
        if (!p->visible())
            return true;
    return false;
}

bool disabledWithin(const Control& c)
{
    for (const Control* p = &c; p; p = p->parent())
        if (!p->enabled())
            return true;
    return false;
}

// Expects a valid code point. U+00F6, for example, takes the two-byte branch: 0xc0 | 3 gives C3
// and 0x80 | 0x36 gives B6.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// Its caption is what it holds, not what it is called.
bool captionIsValue(const Control& c)
{
    return c.kind() == ControlKind::Edit || c.kind() == ControlKind::Memo;
}

} // namespace

bool accessibleSeen(const Control& control)
{
    if (control.kind() == ControlKind::Shape)
        return false;
    // The walk begins at the parent, so the container of a grid is still seen itself, while
    // controls at any depth below it are not.
    for (const Control* up = control.parent(); up; up = up->parent())
        if (up->cellGrid())
            return false;
    return true;
}

// Must not be called on an empty node, since control_ is dereferenced unchecked; a cell also needs
// its container to still have the grid.
const Control& AccessibleNode::subject() const
{
    return isCell() ? control_->cellGrid()->cell(cell_) : *control_;
}

AccessibleRole AccessibleNode::role() const
{
    if (!control_)
        return AccessibleRole::None;
    // This has to come before the switch: control_ is the container here, whose kind would make
    // every cell a table.
    if (isCell())
        return AccessibleRole::TableCell;
    const Control& c = *control_;
    switch (c.kind()) {
    case ControlKind::Form:
        return AccessibleRole::Window;
    case ControlKind::MainMenu:
        return AccessibleRole::MenuBar;
    case ControlKind::MenuItem:
        return c.children().empty() ? AccessibleRole::MenuItem : AccessibleRole::Menu;
    case ControlKind::Button:
    case ControlKind::BitButton:
        return AccessibleRole::PushButton;
    case ControlKind::SpeedButton:
        return AccessibleRole::ToolButton;
    case ControlKind::Label:
    case ControlKind::StaticText:
        return AccessibleRole::Label;
    case ControlKind::Edit:
        return AccessibleRole::TextField;
    case ControlKind::Memo:
        return AccessibleRole::MultiLineText;
    case ControlKind::Shape:
        return AccessibleRole::None; // seen only as a grid's cell
    case ControlKind::GroupBox:
        return c.cellGrid() ? AccessibleRole::Table : AccessibleRole::GroupBox;
    case ControlKind::Panel:
    case ControlKind::Other:
        break;
    }
    // Panels and other kinds leave the switch to arrive here, where holding a grid outweighs being
    // a plain container.
    return c.cellGrid() ? AccessibleRole::Table : AccessibleRole::Panel;
}

std::string AccessibleNode::name() const
{
    if (!control_)
        return {};
    if (isCell())
        return control_->cellGrid()->nameOf(cell_);
    const Control& c = *control_;
    if (!c.accessibleName().empty())
        return c.accessibleName();
    // With no accessible name set, a field stays nameless rather than have its content read as its
    // name; value() delivers that text.
    if (captionIsValue(c))
        return {};
    // A button that shows only a glyph is named by its tooltip.
    if (c.caption().empty())
        return c.hint();
    return withoutMnemonic(c.caption());
}

std::string AccessibleNode::description() const
{
    if (!control_)
        return {};
    if (isCell())
        return control_->cellGrid()->stateOf(cell_);
    // What the tooltip says, as far as the control shows it.
    return control_->showHint() ? control_->hint() : std::string();
}

std::string AccessibleNode::value() const
{
    if (!control_ || isCell())
        return {};
    switch (control_->kind()) {
    case ControlKind::Edit:
        return control_->caption();
    case ControlKind::Memo: {
        const auto& memo = static_cast<const Memo&>(*control_);
        std::string text;
        // The break goes before each line but the first: lines "a" and "b" give "a\nb", and a memo
        // without lines gives an empty string.
        for (std::size_t i = 0; i < memo.lineCount(); ++i)
            text += (i ? "\n" : "") + memo.line(i);
        return text;
    }
    default:
        return {};
    }
}

std::string AccessibleNode::shortcut() const
{
    // An '&' typed into a field is text, not an access key.
    if (!control_ || isCell() || captionIsValue(*control_))
        return {};
    const char32_t key = mnemonicOf(control_->caption());
    if (!key)
        return {};
    // Within an open menu the key alone chooses an item.
    const Control* up = control_->parent();
    // A title directly in the menu bar has the bar as its parent, not a menu item, and so keeps
    // the "Alt+".
    std::string out = up && up->kind() == ControlKind::MenuItem ? "" : "Alt+";
    appendUtf8(out, key);
    return out;
}

AccessibleState AccessibleNode::state() const
{
    AccessibleState s;
    if (!control_)
        return s;
    const Control& c = subject();
    s.invisible = hiddenWithin(c);
    s.unavailable = disabledWithin(c);
    s.announced = c.announced();
    // A cell returns before the tab order is asked, so it is focusable whatever its own control's
    // tab order says.
    if (isCell()) {
        s.focusable = true;
        return s;
    }
    // A focus stop in the tab order; a tool button is none, nor a container
    // but for its grid.
    const bool stop = c.tabOrder() >= 0;
    switch (c.kind()) {
    case ControlKind::Button:
    case ControlKind::BitButton:
        s.focusable = stop;
        break;
    case ControlKind::Edit:
        s.focusable = stop;
        s.readOnly = static_cast<const Edit&>(c).readOnly();
        break;
    case ControlKind::Memo:
        s.focusable = stop;
        s.readOnly = static_cast<const Memo&>(c).readOnly();
        s.multiLine = true;
        break;
    case ControlKind::Label:
    case ControlKind::StaticText:
        s.readOnly = true;
        break;
    default:
        s.focusable = stop && c.kind() != ControlKind::Form && c.cellGrid() != nullptr;
        break;
    }
    return s;
}

// Going by role() rather than by kind leaves out a menu item with children, which is a menu there,
// and cells.
bool AccessibleNode::presses() const
{
    switch (role()) {
    case AccessibleRole::PushButton:
    case AccessibleRole::ToolButton:
    case AccessibleRole::MenuItem:
        return true;
    default:
        return false;
    }
}

Rect AccessibleNode::bounds() const
{
    if (!control_)
        return {};
    // A form is its own origin, so its position on the screen does not enter.
    if (!isCell() && control_->kind() == ControlKind::Form) {
        const auto& form = static_cast<const Form&>(*control_);
        return { 0, 0, form.clientWidth(), form.clientHeight() };
    }
    return subject().bounds();
}

AccessibleNode AccessibleNode::parent() const
{
    if (!control_)
        return {};
    // The same control without a cell index is the container, whatever parent the cell's own
    // control has.
    if (isCell())
        return AccessibleNode(*control_);
    const Control* up = control_->parent();
    return up ? AccessibleNode(*up) : AccessibleNode();
}

std::vector<AccessibleNode> AccessibleNode::children() const
{
    std::vector<AccessibleNode> out;
    if (!control_ || isCell())
        return out;
    if (const CellGrid* grid = control_->cellGrid()) {
        out.reserve(std::size_t(grid->count()));
        for (int k = 0; k < grid->count(); ++k)
            out.emplace_back(*control_, k);
        return out;
    }
    // Two passes put graphic controls last: label A, button B, label C come out as B, A, C. An
    // index into this list is therefore no index into the control's own children.
    for (const Control* c : control_->children())
        if (!c->isGraphic() && accessibleSeen(*c))
            out.emplace_back(*c);
    for (const Control* c : control_->children())
        if (c->isGraphic() && accessibleSeen(*c))
            out.emplace_back(*c);
    return out;
}

int AccessibleNode::childCount() const
{
    if (!control_ || isCell())
        return 0;
    if (const CellGrid* grid = control_->cellGrid())
        return grid->count();
    // Counting the built list applies the same filter as children(), so shapes are not counted.
    return int(children().size());
}

AccessibleNode AccessibleNode::child(int index) const
{
    // A negative index must stop here: as a cell index it would make a node for the container
    // itself.
    if (!control_ || isCell() || index < 0)
        return {};
    if (const CellGrid* grid = control_->cellGrid())
        return index < grid->count() ? AccessibleNode(*control_, index) : AccessibleNode();
    // The list is built anew on each call, so a loop over a control's children is cheaper through
    // children().
    const std::vector<AccessibleNode> all = children();
    return index < int(all.size()) ? all[std::size_t(index)] : AccessibleNode();
}

// The cell test covers the empty node too, whose cell index is -1.
int AccessibleNode::row() const
{
    return isCell() ? control_->cellGrid()->rowOf(cell_) : -1;
}

int AccessibleNode::column() const
{
    return isCell() ? control_->cellGrid()->columnOf(cell_) : -1;
}

} // namespace ui

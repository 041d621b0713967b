#pragma once

#include "ui/rect.h"

#include <string>
#include <vector>

namespace ui {

class Control;

// What a screen reader is told an object is. Each back end translates it to
// its platform's roles; none decides it again.
enum class AccessibleRole {
    // Not shown to a screen reader at all.
    None,
    Window,
    MenuBar,
    // A menu title, whose items are its children.
    Menu,
    MenuItem,
    PushButton,
    ToolButton,
    Panel,
    GroupBox,
    // A caption: a label or a static text.
    Label,
    TextField,
    MultiLineText,
    Table,
    TableCell,
};

// What does not change with the keyboard focus, which only the back end
// knows.
struct AccessibleState {
    // Disabled, itself or one of its containers.
    bool unavailable = false;
    bool focusable = false;
    bool readOnly = false;
    // Hidden, itself or one of its containers.
    bool invisible = false;
    // Its appearing is news, read out at once.
    bool announced = false;
    bool multiLine = false;
};

// One object a screen reader sees: a control, or one cell of a control's
// cell grid. Cheap to copy, made when asked for: a grid of thousands of cells
// costs nothing until read.
class AccessibleNode {
public:
    AccessibleNode() = default;
    explicit AccessibleNode(const Control& control)
        : control_(&control)
    {
    }
    // Cell `index` of the grid that `container` holds.
    AccessibleNode(const Control& container, int index)
        : control_(&container)
        , cell_(index)
    {
    }

    bool valid() const { return control_ != nullptr; }
    bool isCell() const { return cell_ >= 0; }
    // The control, or for a cell, the grid's container.
    const Control* control() const { return control_; }
    int cell() const { return cell_; }
    // The control itself, or the cell's own control.
    const Control& subject() const;

    AccessibleRole role() const;
    // Captions lose their access key's '&'; a field is named by its
    // accessible name, a glyph-only button by its hint, a cell by its grid.
    std::string name() const;
    // A shown hint; a cell's state.
    std::string description() const;
    // A text field's text; lines end with '\n'.
    std::string value() const;
    // "Alt+S" for a control's access key, the key alone within a menu.
    std::string shortcut() const;
    AccessibleState state() const;
    // Whether a default action presses it.
    bool presses() const;
    // In layout units, within the parent's client area; the back end zooms.
    Rect bounds() const;

    // The form has none.
    AccessibleNode parent() const;
    // A grid's container has exactly its cells; any other container its
    // seen widgets in the order made, then its labels, which it paints.
    std::vector<AccessibleNode> children() const;
    int childCount() const;
    AccessibleNode child(int index) const;
    // Of a cell; -1 for a control.
    int row() const;
    int column() const;

    bool operator==(const AccessibleNode& other) const = default;

private:
    const Control* control_ = nullptr;
    int cell_ = -1;
};

// Whether a screen reader sees the control as an object of its own: not a
// shape, nor anything in a grid's container but the grid's cells.
bool accessibleSeen(const Control& control);

} // namespace ui

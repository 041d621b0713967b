/*
 * Shows Qt's accessibility layer what a ContainerWidget paints itself, which Qt cannot see because
 * labels and cells are not widgets. Qt calls the factory for a container and gets a
 * ContainerAccessible, which makes a GraphicAccessible for a painted child when it is first needed
 * and keeps it. A GraphicAccessible stores an index, not a control, and looks its model node up
 * anew at each call. Children are counted as widgets first, then labels, or as grid cells alone;
 * child, indexOfChild and the change notices rely on that same order. The notices raise their
 * events on the kept interfaces, so a reader hears of an object it already knows.
 */
#include "ui/qt/accessibility.h"

#include "ui/cell_grid.h"
#include "ui/qt/graphic_kind.h"
#include "ui/qt/style.h"
#include "ui/qt/widget_peer.h"
#include "ui/qt/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace ui::qt {

namespace {

// The cast of a null pointer is null, so a destroyed widget and one that is no ContainerWidget
// give the same answer. A container may also have no control, so callers test the result.
ui::Control* controlOf(const QPointer<QWidget>& widget)
{
    auto* container = dynamic_cast<ContainerWidget*>(widget.data());
    return container ? container->control() : nullptr;
}

// The graphic children a container shows to a screen reader, in the model's
// order.
std::vector<const ui::Control*> labelsOf(const ui::Control& container)
{
    std::vector<const ui::Control*> labels;
    // A cell's node answers control() with the grid's container, as state() below relies on, so
    // cells are ruled out before the control is asked whether it is graphic.
    for (const ui::AccessibleNode& n : ui::AccessibleNode(container).children())
        if (!n.isCell() && n.control()->isGraphic())
            labels.push_back(n.control());
    return labels;
}

// The model's children that are widgets within `here`: the menu bar is
// Qt's window's, not its client area's.
std::vector<QWidget*> widgetsOf(const ui::Control& container, const QWidget* here)
{
    std::vector<QWidget*> widgets;
    for (const ui::AccessibleNode& n : ui::AccessibleNode(container).children()) {
        if (n.isCell() || n.control()->isGraphic())
            continue;
        WidgetPeer* peer = widgetPeerOf(*n.control());
        // A child may have no peer, or a peer whose widget is gone; both are left out, so the
        // count and the indices cover existing widgets.
        if (peer && peer->widget() && peer->widget()->parentWidget() == here)
            widgets.push_back(peer->widget());
    }
    return widgets;
}

} // namespace

QAccessible::Role toQtRole(const ui::AccessibleNode& node)
{
    switch (node.role()) {
    case ui::AccessibleRole::None:
        return QAccessible::NoRole;
    case ui::AccessibleRole::Window:
        return QAccessible::Window;
    case ui::AccessibleRole::MenuBar:
        return QAccessible::MenuBar;
    case ui::AccessibleRole::Menu:
    case ui::AccessibleRole::MenuItem:
        // Qt names the title by its item; the popup below it is the menu.
        return QAccessible::MenuItem;
    case ui::AccessibleRole::PushButton:
    case ui::AccessibleRole::ToolButton:
        return QAccessible::Button;
    case ui::AccessibleRole::Panel:
    case ui::AccessibleRole::GroupBox:
        return QAccessible::Grouping;
    case ui::AccessibleRole::Label:
        // A message that appears is news, not a caption.
        return node.state().announced ? QAccessible::Notification : QAccessible::StaticText;
    case ui::AccessibleRole::TextField:
    case ui::AccessibleRole::MultiLineText:
        return QAccessible::EditableText;
    case ui::AccessibleRole::Table:
        return QAccessible::Table;
    case ui::AccessibleRole::TableCell:
        return QAccessible::Cell;
    }
    // Reached by a value that no case lists.
    return QAccessible::NoRole;
}

QAccessible::State toQtState(const ui::AccessibleNode& node)
{
    QAccessible::State s;
    // An invalid node is reported with this flag alone; its state is not read.
    if (!node.valid()) {
        s.invalid = true;
        return s;
    }
    // The announced flag is not copied here, since toQtRole turns it into a role. Focus is missing
    // too: GraphicAccessible adds it for cells.
    const ui::AccessibleState m = node.state();
    s.disabled = m.unavailable;
    s.invisible = m.invisible;
    s.focusable = m.focusable;
    s.readOnly = m.readOnly;
    s.multiLine = m.multiLine;
    return s;
}

void syncAccessibleTexts(QWidget& widget, const ui::Control& control)
{
    const ui::AccessibleNode node(control);
    // Qt reads a caption without its '&' itself, and a tooltip as the
    // description; only a name of another source needs handing over.
    QString name = toQString(node.name());
    // With the caption "&Save" and the model name "Save" the two agree, so the name is cleared and
    // Qt's own reading stands.
    if (name == withoutMnemonic(toQString(control.caption())))
        name.clear();
    // An empty name is still written when the widget has one, or a name set by an earlier call
    // would outlive its reason.
    if (!name.isEmpty() || !widget.accessibleName().isEmpty())
        widget.setAccessibleName(name);
    const QString description = toQString(node.description());
    // The second test works as for the name: once a description was set, it is kept up to date
    // even when it equals the tooltip or is empty.
    if (description != widget.toolTip() || !widget.accessibleDescription().isEmpty())
        widget.setAccessibleDescription(description);
}

namespace {

// A label or a grid cell, painted by its container and read through it.
class GraphicAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The index is a cell's number in the grid or a label's place among the labels; `cell` says
    // which and stays fixed.
    GraphicAccessible(QWidget* container, int index, bool cell)
        : container_(container)
        , index_(index)
        , cell_(cell)
    {
    }

    bool isValid() const override { return node().valid(); }
    // There is no QObject behind painted content. That is why the container registers these
    // interfaces itself and finds them by pointer in indexOfChild.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        // The handle is null as long as the top-level widget has no native window.
        return container_ ? container_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return container_ ? QAccessible::queryAccessibleInterface(container_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const ui::AccessibleNode n = node();
        if (!n.valid())
            return {};
        if (t == QAccessible::Name)
            return toQString(n.name());
        if (t == QAccessible::Description)
            return toQString(n.description());
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        const ui::AccessibleNode n = node();
        if (!n.valid())
            return {};
        // Where it paints, its ink's overhang included.
        const QRect r = paintedRect(n.subject());
        // A valid node implies that the container exists, so it needs no test here. A label
        // painted at (10, 20) in a container whose corner is at (300, 200) on the screen gives
        // (310, 220), its size unchanged.
        return QRect(container_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return toQtRole(node()); }

    QAccessible::State state() const override
    {
        const ui::AccessibleNode n = node();
        QAccessible::State s = toQtState(n);
        // The keyboard focus belongs to the container's widget, so a cell counts as focused while
        // the container has the focus and the grid's cursor is on that cell.
        if (n.isCell())
            s.focused = container_->hasFocus() && n.control()->cellGrid()->cursor() == index_;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Labels share this class but must not pass for table cells. The cast matters because the
        // result is a void pointer: it has to point to the cell interface's part of the object,
        // not to its start.
        if (cell_ && t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // As a table cell.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return node().column(); }
    int rowIndex() const override { return node().row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Invalid once the container, its grid or the label is gone.
    ui::AccessibleNode node() const
    {
        const ui::Control* container = controlOf(container_);
        if (!container)
            return {};
        if (cell_) {
            const ui::CellGrid* g = container->cellGrid();
            // A cell past the end of the grid gives an invalid node instead of reaching into the
            // grid.
            return g && index_ < g->count() ? ui::AccessibleNode(*container, index_)
                                            : ui::AccessibleNode();
        }
        // The index stands for a place, not for one control. If the second of three labels goes,
        // index 1 reads the former third and index 2 becomes invalid.
        const std::vector<const ui::Control*> labels = labelsOf(*container);
        return index_ < int(labels.size()) ? ui::AccessibleNode(*labels[std::size_t(index_)])
                                           : ui::AccessibleNode();
    }

    // Becomes null by itself when the widget is destroyed, so an interface that outlives it
    // answers as invalid.
    QPointer<QWidget> container_;
    int index_;
    bool cell_;
};

// A panel, a group box or the window's client area with the labels it
// paints; one with a cell grid is a table of exactly its cells.
class ContainerAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ContainerAccessible(ContainerWidget* widget)
        : QAccessibleWidget(widget, roleOf(widget))
    {
    }

    // Deleting by id also takes the interface out of Qt's registry. An id of 0 marks a slot that
    // was never filled.
    ~ContainerAccessible() override
    {
        for (QAccessible::Id id : ids_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    // Without a control, and for the other kinds of text, Qt's own answer is used.
    QString text(QAccessible::Text t) const override
    {
        const ui::Control* c = control();
        if (c && t == QAccessible::Name)
            return toQString(ui::AccessibleNode(*c).name());
        if (c && t == QAccessible::Description)
            return toQString(ui::AccessibleNode(*c).description());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        // Qt's state is the base, and the model overrules it in two flags; the others, such as
        // focus, remain Qt's.
        QAccessible::State s = QAccessibleWidget::state();
        if (const ui::Control* c = control()) {
            const QAccessible::State m = toQtState(ui::AccessibleNode(*c));
            s.disabled = m.disabled;
            s.focusable = m.focusable;
        }
        return s;
    }

    // With a grid, the cells alone count. Otherwise this is the sum of both lists, and child must
    // accept exactly the indices below it.
    int childCount() const override
    {
        const ui::Control* c = control();
        if (!c)
            return 0;
        if (c->cellGrid())
            return c->cellGrid()->count();
        return int(widgetsOf(*c, widget()).size() + labelsOf(*c).size());
    }

    // With two widgets and three labels, index 1 is the second widget, index 3 is label 1, and
    // index 5 gives null.
    QAccessibleInterface* child(int index) const override
    {
        const ui::Control* c = control();
        if (!c || index < 0)
            return nullptr;
        if (const ui::CellGrid* g = c->cellGrid())
            return index < g->count() ? graphicChild(index, true) : nullptr;
        const std::vector<QWidget*> widgets = widgetsOf(*c, widget());
        if (index < int(widgets.size()))
            return QAccessible::queryAccessibleInterface(widgets[std::size_t(index)]);
        const int label = index - int(widgets.size());
        return label < int(labelsOf(*c).size()) ? graphicChild(label, false) : nullptr;
    }

    // The inverse of child: label 1 behind two widgets is 3, while in a grid no widgets are
    // counted and cell i is i.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const ui::Control* c = control();
        if (!c || !child)
            return -1;
        const std::vector<QWidget*> widgets
            = c->cellGrid() ? std::vector<QWidget*>() : widgetsOf(*c, widget());
        // Unfilled slots hold null and cannot match, since `child` was tested above.
        for (std::size_t i = 0; i < made_.size(); ++i)
            if (made_[i] == child)
                return int(widgets.size() + i);
        // Widgets are compared by their object, because their interfaces are Qt's and are not kept
        // in made_.
        for (std::size_t i = 0; i < widgets.size(); ++i)
            if (child->object() == widgets[i])
                return int(i);
        return -1;
    }

    // Qt sees the focus on the container as a whole; the cell under the cursor is named in its
    // place.
    QAccessibleInterface* focusChild() const override
    {
        const ui::Control* c = control();
        if (c && c->cellGrid() && widget()->hasFocus())
            return graphicChild(c->cellGrid()->cursor(), true);
        return QAccessibleWidget::focusChild();
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        const ui::Control* c = control();
        // Asked for at each call, so a container counts as a table just while its control has a
        // grid.
        if (t == QAccessible::TableInterface && c && c->cellGrid())
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The interface of a label (by its place among the labels) or a cell,
    // made once and kept, so that a screen reader finds the same one again.
    QAccessibleInterface* graphicChild(int index, bool cell) const
    {
        // Both vectors grow together. Asking for index 4 first makes five slots and fills only the
        // last; the others wait until they are asked for.
        if (index >= int(made_.size())) {
            made_.resize(std::size_t(index) + 1, nullptr);
            ids_.resize(made_.size(), 0);
        }
        if (!made_[index]) {
            made_[index] = new GraphicAccessible(widget(), index, cell);
            // Registration gives the interface an id, by which events refer to it and the
            // destructor deletes it.
            ids_[index] = QAccessible::registerAccessibleInterface(made_[index]);
        }
        return made_[index];
    }

    // As a table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const ui::CellGrid* g = grid();
        if (!g || row < 0 || column < 0 || row >= g->rows() || column >= g->columns())
            return nullptr;
        // Cells are numbered row by row: with 8 columns, row 2 and column 3 give cell 19. The
        // bounds are tested first, as column 8 would otherwise yield the first cell of the next
        // row.
        return graphicChild(row * g->columns() + column, true);
    }
    // Cells cannot be selected: the queries report nothing selected and the requests return false.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid() ? grid()->columns() : 0; }
    int rowCount() const override { return grid() ? grid()->rows() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

private:
    // The window's client area lies within Qt's own window object, which
    // says it is the window.
    static QAccessible::Role roleOf(ContainerWidget* widget)
    {
        // This runs while the base class's argument is being worked out, before the object exists,
        // so it is static and uses the widget it is given.
        const ui::Control* c = widget->control();
        if (!c)
            return QAccessible::Grouping;
        const QAccessible::Role role = toQtRole(ui::AccessibleNode(*c));
        return role == QAccessible::Window ? QAccessible::Grouping : role;
    }

    const ui::Control* control() const
    {
        auto* w = static_cast<ContainerWidget*>(widget());
        return w ? w->control() : nullptr;
    }
    const ui::CellGrid* grid() const
    {
        const ui::Control* c = control();
        return c ? c->cellGrid() : nullptr;
    }

    // Parallel to ids_: a slot's interface and its id share an index. Both are mutable because
    // const queries fill them.
    mutable std::vector<QAccessibleInterface*> made_;
    mutable std::vector<QAccessible::Id> ids_;
};

// Null for any other object lets Qt go on to its other factories.
QAccessibleInterface* containerFactory(const QString&, QObject* object)
{
    auto* container = dynamic_cast<ContainerWidget*>(object);
    return container ? new ContainerAccessible(container) : nullptr;
}

// Asking Qt makes the interface if there is none yet. The result is null when the widget's
// interface is of another type.
ContainerAccessible* accessibleOf(QWidget& container)
{
    return dynamic_cast<ContainerAccessible*>(QAccessible::queryAccessibleInterface(&container));
}

void raise(QAccessibleInterface* iface, QAccessible::Event type)
{
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

// Must run before a container's interface is first asked for, since Qt keeps the interface it made
// for an object.
void installAccessibility()
{
    QAccessible::installFactory(containerFactory);
}

void accessibleChildChanged(QWidget& container, const ui::Control& child, ui::Property property)
{
    // Without a listener, neither interfaces nor lists of labels are built.
    if (!QAccessible::isActive())
        return;
    const ui::Control* parent = child.parent();
    ContainerAccessible* iface = parent ? accessibleOf(container) : nullptr;
    if (!iface)
        return;
    if (const ui::CellGrid* grid = parent->cellGrid()) {
        const int index = grid->indexAt(child.left(), child.top());
        // The cell found at the child's corner need not be the child itself, so its identity is
        // checked before anything is announced.
        if (index < 0 || &grid->cell(index) != &child)
            return;
        QAccessibleInterface* cell = iface->graphicChild(index, true);
        if (property == ui::Property::BrushColor) {
            raise(cell, QAccessible::DescriptionChanged);
        } else if (property == ui::Property::Enabled) {
            QAccessible::State changed;
            // The flag says which part of the state changed, not its new value; a reader gets that
            // from state().
            changed.disabled = true;
            QAccessibleStateChangeEvent event(cell, changed);
            QAccessible::updateAccessibility(&event);
        }
        return;
    }
    // The place in this list is the index graphicChild expects. A child that is not in it, such as
    // a widget, passes through the loop without an event.
    const std::vector<const ui::Control*> labels = labelsOf(*parent);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i] != &child)
            continue;
        QAccessibleInterface* label = iface->graphicChild(int(i), false);
        if (property == ui::Property::Visible)
            raise(label, child.visible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        else if (property == ui::Property::Caption)
            raise(label, QAccessible::NameChanged);
        return;
    }
}

void accessibleCursorFocus(QWidget& container, const ui::CellGrid& grid)
{
    if (!QAccessible::isActive())
        return;
    // Qt's focus stays on the container; the event names the cell, so that the reader speaks the
    // cell.
    if (ContainerAccessible* iface = accessibleOf(container))
        raise(iface->graphicChild(grid.cursor(), true), QAccessible::Focus);
}

} // namespace ui::qt

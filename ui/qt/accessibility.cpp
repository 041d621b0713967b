/*
 * Gives screen readers a view of containers whose labels and grid cells are painted and have no
 * widgets of their own. Qt gets a container's interface from containerFactory, and that interface
 * makes one for a label or cell when it is first needed. These child interfaces hold an index, not
 * a control, and look the control up again when asked. Changes travel the other way: the two
 * functions at the end find the child's interface by the same index and raise a Qt event on it.
 */
#include "ui/qt/accessibility.h"

#include "ui/cell_grid.h"
#include "ui/label.h"
#include "ui/qt/graphic_kind.h"
#include "ui/qt/style.h"
#include "ui/qt/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace ui::qt {

namespace {

// Null when the widget is gone, is no ContainerWidget or has no control; callers must check.
ui::Control* controlOf(const QPointer<QWidget>& widget)
{
    auto* container = dynamic_cast<ContainerWidget*>(widget.data());
    return container ? container->control() : nullptr;
}

// The graphic labels a container shows to a screen reader, in the order
// they were made.
std::vector<const ui::Control*> labelsOf(const ui::Control& container)
{
    // A label's place in this list is its index everywhere below. Hidden labels are listed too, so
    // hiding one does not shift the indexes of those after it.
    std::vector<const ui::Control*> labels;
    for (const ui::Control* c : container.children())
        if (dynamic_cast<const ui::Label*>(c))
            labels.push_back(c);
    return labels;
}

// A label or a grid cell, painted by its container and read through it.
class GraphicAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The index is a cell's number in the grid when cell is true, otherwise a place in labelsOf().
    GraphicAccessible(QWidget* container, int index, bool cell)
        : container_(container)
        , index_(index)
        , cell_(cell)
    {
    }

    // Turns false once the container is gone or the index is past the end, so an interface a
    // screen reader still holds reports itself as dead.
    bool isValid() const override { return graphic() != nullptr; }
    // There is no QObject behind a painted child, so Qt cannot tie this interface to one;
    // ContainerAccessible registers it and deletes it by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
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
        const ui::Control* c = graphic();
        if (!c)
            return {};
        if (cell_) {
            // graphic() has just found the cell through the same grid, so grid() is not null here.
            const ui::CellGrid& g = *grid();
            if (t == QAccessible::Name)
                return toQString(g.nameOf(index_));
            if (t == QAccessible::Description)
                return toQString(g.stateOf(index_));
            return {};
        }
        return t == QAccessible::Name ? withoutMnemonic(toQString(c->caption())) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        const ui::Control* c = graphic();
        if (!c)
            return {};
        const QRect r = paintedRect(*c);
        // paintedRect is relative to the container, while Qt expects screen coordinates from
        // rect().
        return QRect(container_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        if (cell_)
            return QAccessible::Cell;
        const ui::Control* c = graphic();
        // A label marked as announced gets the Notification role instead of that of plain text.
        return c && c->announced() ? QAccessible::Notification : QAccessible::StaticText;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const ui::Control* c = graphic();
        if (!c) {
            s.invalid = true;
            return s;
        }
        s.invisible = !c->visible();
        // reachable() takes the containers into account, so a cell in a disabled group box reads
        // as disabled although its own flag is unchanged.
        s.disabled = !c->reachable();
        if (cell_) {
            s.focusable = true;
            // The keyboard focus stays on the container widget; the cell under the cursor reports
            // it in the container's place.
            s.focused = container_->hasFocus() && grid()->cursor() == index_;
        } else {
            s.readOnly = true;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast is needed because the table cell base lies at another address than the object's
        // first base, and a void pointer cannot adjust for that later. Labels return null and so
        // are not taken for cells.
        if (cell_ && t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // As a table cell.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Columns and rows count from 0; -1 means the grid is gone.
    int columnIndex() const override { return grid() ? grid()->columnOf(index_) : -1; }
    int rowIndex() const override { return grid() ? grid()->rowOf(index_) : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    const ui::CellGrid* grid() const
    {
        const ui::Control* container = controlOf(container_);
        return container ? container->cellGrid() : nullptr;
    }
    // Looked up afresh on each call, since the container or its children may have changed since
    // the interface was made.
    const ui::Control* graphic() const
    {
        const ui::Control* container = controlOf(container_);
        if (!container)
            return nullptr;
        if (cell_) {
            const ui::CellGrid* g = container->cellGrid();
            return g && index_ < g->count() ? &g->cell(index_) : nullptr;
        }
        const std::vector<const ui::Control*> labels = labelsOf(*container);
        return index_ < int(labels.size()) ? labels[index_] : nullptr;
    }

    // Becomes null by itself when the widget is destroyed, which the methods above rely on.
    QPointer<QWidget> container_;
    int index_;
    bool cell_;
};

// A panel or group box with the labels it paints after its widgets; one
// with a cell grid is a table of exactly its cells.
class ContainerAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The role is fixed here, so the control's cell grid must be in place before a screen reader
    // first asks for the container.
    explicit ContainerAccessible(ContainerWidget* widget)
        : QAccessibleWidget(widget,
            widget->control() && widget->control()->cellGrid() ? QAccessible::Table
                                                               : QAccessible::Grouping)
    {
    }

    ~ContainerAccessible() override
    {
        // An id of 0 marks a slot that was never filled. Deleting by id unregisters the interface
        // and frees the object as well, so made_ must not be deleted on top of it.
        for (QAccessible::Id id : ids_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        const ui::Control* c = control();
        if (t == QAccessible::Name && c)
            return withoutMnemonic(toQString(c->caption()));
        return QAccessibleWidget::text(t);
    }

    int childCount() const override
    {
        const ui::Control* c = control();
        if (!c)
            return 0;
        if (c->cellGrid())
            return c->cellGrid()->count();
        // Widgets come first, then labels: 2 widgets and 3 labels give 5 children, and child(3) is
        // label 1. child() and indexOfChild() must keep this order.
        return QAccessibleWidget::childCount() + int(labelsOf(*c).size());
    }

    QAccessibleInterface* child(int index) const override
    {
        const ui::Control* c = control();
        if (!c || index < 0)
            return nullptr;
        // Widgets inside a grid's container are left out, in step with childCount().
        if (const ui::CellGrid* g = c->cellGrid())
            return index < g->count() ? graphicChild(index, true) : nullptr;
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const int label = index - widgets;
        return label < int(labelsOf(*c).size()) ? graphicChild(label, false) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const ui::Control* c = control();
        if (!c)
            return -1;
        // The reverse of child(): a slot number is the child index for a cell, and has the widget
        // count added for a label.
        for (std::size_t i = 0; i < made_.size(); ++i)
            if (made_[i] == child)
                return c->cellGrid() ? int(i) : QAccessibleWidget::childCount() + int(i);
        return c->cellGrid() ? -1 : QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface* focusChild() const override
    {
        const ui::Control* c = control();
        // Points the screen reader at the cursor's cell, as Qt itself knows just the container as
        // focused.
        if (c && c->cellGrid() && widget()->hasFocus())
            return graphicChild(c->cellGrid()->cursor(), true);
        return QAccessibleWidget::focusChild();
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        const ui::Control* c = control();
        if (t == QAccessible::TableInterface && c && c->cellGrid())
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The interface of a label (by its place among the labels) or a cell,
    // made once and kept, so that a screen reader finds the same one again.
    QAccessibleInterface* graphicChild(int index, bool cell) const
    {
        // Slots are filled on demand: asking for index 7 first makes 8 slots and leaves 0 to 6
        // null. Cells and labels can share the list because a container shows one kind or the
        // other.
        if (index >= int(made_.size())) {
            made_.resize(std::size_t(index) + 1, nullptr);
            ids_.resize(made_.size(), 0);
        }
        if (!made_[index]) {
            made_[index] = new GraphicAccessible(widget(), index, cell);
            // Registration hands the object to Qt, and the id is kept for the destructor.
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
        // Cells are numbered row by row: with 10 columns, row 2 and column 3 give 23.
        return graphicChild(row * g->columns() + column, true);
    }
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
    const ui::Control* control() const
    {
        // The constructor takes nothing but a ContainerWidget, which is what allows the static
        // cast.
        auto* w = static_cast<ContainerWidget*>(widget());
        return w ? w->control() : nullptr;
    }
    const ui::CellGrid* grid() const
    {
        const ui::Control* c = control();
        return c ? c->cellGrid() : nullptr;
    }

    // Mutable because const queries such as child() create the interfaces.
    mutable std::vector<QAccessibleInterface*> made_;
    mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* containerFactory(const QString&, QObject* object)
{
    // Returning null for other objects lets Qt go on to its other factories.
    auto* container = dynamic_cast<ContainerWidget*>(object);
    return container ? new ContainerAccessible(container) : nullptr;
}

ContainerAccessible* accessibleOf(QWidget& container)
{
    // Creates the container's interface if Qt has none yet.
    return dynamic_cast<ContainerAccessible*>(QAccessible::queryAccessibleInterface(&container));
}

void raise(QAccessibleInterface* iface, QAccessible::Event type)
{
    // The event can live on the stack, as updateAccessibility is done with it on return.
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(containerFactory);
}

void accessibleChildChanged(QWidget& container, const ui::Control& child, ui::Property property)
{
    // Without a listener, no interfaces are created and no events built.
    if (!QAccessible::isActive())
        return;
    const ui::Control* parent = child.parent();
    ContainerAccessible* iface = parent ? accessibleOf(container) : nullptr;
    if (!iface)
        return;
    if (const ui::CellGrid* grid = parent->cellGrid()) {
        const int index = grid->indexAt(child.left(), child.top());
        // The position alone is not enough: another child may lie over a cell, and its changes
        // must not be reported as the cell's.
        if (index < 0 || &grid->cell(index) != &child)
            return;
        QAccessibleInterface* cell = iface->graphicChild(index, true);
        // The colour is not spoken itself; the event makes the reader fetch the description again,
        // which text() takes from stateOf().
        if (property == ui::Property::BrushColor) {
            raise(cell, QAccessible::DescriptionChanged);
        } else if (property == ui::Property::Enabled) {
            QAccessible::State changed;
            // The bits name which states changed, not their new values, so this is set for
            // enabling and disabling alike. The reader then asks state() for the current value.
            changed.disabled = true;
            QAccessibleStateChangeEvent event(cell, changed);
            QAccessible::updateAccessibility(&event);
        }
        return;
    }
    // A child that is not a label matches nothing here and raises no event.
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
    // Raised on the cell, not the container, so that the reader speaks the cell the cursor is on.
    if (ContainerAccessible* iface = accessibleOf(container))
        raise(iface->graphicChild(grid.cursor(), true), QAccessible::Focus);
}

} // namespace ui::qt

/*
 * Keeps one cursor index over a row-major table of controls and turns points into cell indexes.
 * Keyboard steps become a target index for moveTo, where clamping and the observer call happen,
 * while pressCursor feeds the cursor's cell into the mouse input path.
 */
#include "ui/cell_grid.h"

#include "ui/control.h"
#include "ui/input.h"

#include <algorithm>

namespace ui {

CellGrid::CellGrid(Control& container, std::vector<Control*> cells, int columns)
    : container_(container)
    , cells_(std::move(cells))
    , columns_(std::max(1, columns))
    , rows_(int(cells_.size()) / columns_)
{
    // Drops a last row that is not full: 10 cells in 4 columns give 2 rows and keep 8 cells.
    cells_.resize(std::size_t(rows_) * std::size_t(columns_));
}

void CellGrid::moveTo(int index)
{
    if (cells_.empty())
        return;
    index = std::clamp(index, 0, count() - 1);
    if (index == cursor_)
        return;
    const int from = cursor_;
    cursor_ = index;
    if (observer_)
        observer_->cursorMoved(from, cursor_);
}

void CellGrid::step(Step step)
{
    const int row = rowOf(cursor_);
    const int column = columnOf(cursor_);
    auto at = [this](int r, int c) { return r * columns_ + c; };
    // Sideways steps stop at the row's ends: in 4 columns, Right from index 7 stays at 7 instead
    // of wrapping to 8.
    switch (step) {
    case Step::Left:
        moveTo(at(row, std::max(0, column - 1)));
        break;
    case Step::Right:
        moveTo(at(row, std::min(columns_ - 1, column + 1)));
        break;
    case Step::Up:
        moveTo(at(std::max(0, row - 1), column));
        break;
    case Step::Down:
        moveTo(at(std::min(rows_ - 1, row + 1), column));
        break;
    case Step::RowStart:
        moveTo(at(row, 0));
        break;
    case Step::RowEnd:
        moveTo(at(row, columns_ - 1));
        break;
    case Step::First:
        moveTo(0);
        break;
    case Step::Last:
        moveTo(count() - 1);
        break;
    }
}

int CellGrid::indexAt(int x, int y) const
{
    if (cells_.empty())
        return -1;
    // The last row (column) that starts at or before the point.
    auto find = [](int lo, int hi, int value, auto startOf) {
        // Needs the starts in ascending order. With tops 0, 20 and 40, y = 25 accepts mid 1, then
        // rejects mid 2, leaving row 1.
        int found = -1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (startOf(mid) <= value) {
                found = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return found;
    };
    const int row = find(0, rows_ - 1, y, [this](int r) { return cells_[r * columns_]->top(); });
    const int column = find(0, columns_ - 1, x, [this](int c) { return cells_[c]->left(); });
    if (row < 0 || column < 0)
        return -1;
    const int index = row * columns_ + column;
    // The search ignores where a cell ends, so a point in a gap is refused here.
    return cells_[index]->bounds().contains(x, y) ? index : -1;
}

bool CellGrid::pressCursor()
{
    if (cells_.empty())
        return false;
    const Control& c = *cells_[cursor_];
    return sendMouseDown(container_, MouseButton::Left, ShiftNone, c.left() + c.width() / 2,
        c.top() + c.height() / 2);
}

} // namespace ui

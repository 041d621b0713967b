#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

class Control;

// Graphic children of one container laid out in rows and columns, such as a
// large grid of cells. The keyboard moves a cursor over them and presses the one
// under it, exactly as a left press of the mouse at its centre would; a
// screen reader reads them as a table. The container owns it.
class CellGrid {
public:
    enum class Step { Left, Right, Up, Down, RowStart, RowEnd, First, Last };

    // What a back end learns of the cursor.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void cursorMoved(int from, int to) = 0;
    };

    // `cells` row by row, `columns` to a row; every row has the same tops
    // and every column the same lefts.
    CellGrid(Control& container, std::vector<Control*> cells, int columns);

    Control& container() const { return container_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int count() const { return int(cells_.size()); }
    Control& cell(int index) const { return *cells_[index]; }
    int rowOf(int index) const { return index / columns_; }
    int columnOf(int index) const { return index % columns_; }

    int cursor() const { return cursor_; }
    void moveTo(int index);
    void step(Step step);
    // The cell a point of the container lies on, or -1.
    int indexAt(int x, int y) const;
    // A left press at the centre of the cursor's cell, through the same
    // input path as the mouse; whether it reached a cell.
    bool pressCursor();

    // What a screen reader says of a cell: its name and its state. Asked
    // for whenever it reads them; empty when not given.
    std::function<std::string(int index)> describeName;
    std::function<std::string(int index)> describeState;
    std::string nameOf(int index) const { return describeName ? describeName(index) : ""; }
    std::string stateOf(int index) const { return describeState ? describeState(index) : ""; }

    void setObserver(Observer* observer) { observer_ = observer; }

private:
    Control& container_;
    std::vector<Control*> cells_;
    int columns_;
    int rows_;
    int cursor_ = 0;
    Observer* observer_ = nullptr;
};

} // namespace ui

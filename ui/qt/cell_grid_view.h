#pragma once

#include "ui/cell_grid.h"

#include <QRegion>

class QKeyEvent;
class QPainter;
class QWidget;

namespace ui::qt {

// The keyboard side of a container that holds a cell grid: it is a focus
// stop, the keys move the grid's cursor and press its cell, and while it
// has the focus a frame inside that cell shows where the cursor is.
class CellGridView : public ui::CellGrid::Observer {
public:
    CellGridView(ui::CellGrid& grid, QWidget& container);
    ~CellGridView() override;

    ui::CellGrid& grid() const { return grid_; }

    // Whether the key was one of the grid's.
    bool keyPressed(const QKeyEvent& event);
    void focusChanged();
    // Draws the frame over what the container painted in `region`.
    void paintCursor(QPainter& painter, const QRegion& region) const;

    void cursorMoved(int from, int to) override;

private:
    void repaintCell(int index) const;

    ui::CellGrid& grid_;
    QWidget& container_;
};

} // namespace ui::qt

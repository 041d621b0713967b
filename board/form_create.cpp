/*
 * Fills the arrays the rest of the game works on: for every board index one shape in FleetGrid and
 * one in PlayerGrid, each with its index as tag. A press on a player cell goes to shape_MouseDown,
 * which reads the index back from the tag and finds the fleet cell with it. The keyboard grid is
 * built from PlayerGrid's pointers, so that array has to be filled first.
 */
#include "app/form1.h"
#include "app/module_state.h"
#include "board/spoken_cells.h"
#include "ui/cell_grid.h"

#include <memory>
#include <vector>

namespace {

const ui::Font kCoordinateFont { "Calibri", 12, true, false, ui::clBlack };

ui::Label* coordinateLabel(TForm1& form, int left, int top, int number)
{
    ui::Label* label = form.make<ui::Label>(form.GroupBox3);
    label->setBounds({ left, top, board::kCellSize, board::kCellSize });
    label->setFont(kCoordinateFont);
    // Captions count from 1, tags from 0: number 44 shows "45".
    label->setCaption(std::to_string(number + 1));
    label->setTag(number);
    label->show();
    return label;
}

} // namespace

// Builds the board inside GroupBox3. The hidden grid comes first so the
// visible cells lie above it, and the labels above both.
void TForm1::FormCreate(ui::Control*)
{
    for (int k = 0; k < board::kCellCount; ++k) {
        ui::Shape* cell = make<ui::Shape>(GroupBox3);
        cell->setBounds(
            { board::cellLeft(k), board::cellTop(k), board::kCellSize, board::kCellSize });
        cell->setVisible(false);
        cell->setEnabled(false);
        // Black is water to the clearance test and the hit test, so a new board starts empty.
        cell->setBrushColor(ui::clBlack);
        cell->setTag(k);
        FleetGrid[k] = cell;
    }
    for (int k = 0; k < board::kCellCount; ++k) {
        ui::Shape* cell = make<ui::Shape>(GroupBox3);
        cell->setBounds(
            { board::cellLeft(k), board::cellTop(k), board::kCellSize, board::kCellSize });
        cell->setEnabled(true);
        // shape_MouseDown takes a cell as unshot only in this colour.
        cell->setBrushColor(ui::clHighlight);
        cell->setTag(k);
        cell->show();
        cell->onMouseDown
            = [this](ui::Control* sender, ui::MouseButton button, ui::ShiftState shift, int x,
                  int y) { shape_MouseDown(sender, button, shift, x, y); };
        PlayerGrid[k] = cell;
    }
    // The keyboard and screen readers go over the visible cells.
    auto grid = std::make_unique<ui::CellGrid>(
        *GroupBox3, std::vector<ui::Control*>(PlayerGrid.begin(), PlayerGrid.end()), board::kSide);
    grid->describeName = board::spokenCellName;
    // The colour is read at each call, so the spoken state follows the shots.
    grid->describeState = [](int k) { return board::spokenCellState(PlayerGrid[k]->brushColor()); };
    GroupBox3->setCellGrid(std::move(grid));

    for (int i = 0; i < board::kSide; ++i)
        ColumnLabels[i] = coordinateLabel(*this, board::kOrigin + board::kCellSize * i, 15, i);
    for (int j = 0; j < board::kSide; ++j)
        RowLabels[j] = coordinateLabel(*this, 15, board::kOrigin + board::kCellSize * j, j);

    CurrentFileName.clear();
}

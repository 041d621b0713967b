#pragma once

#include "board/cell_index.h"
#include "fleet/afloat_colors.h"
#include "ui/label.h"
#include "ui/shape.h"

#include <array>
#include <string>

// The window module's variables: what the game needs beside its controls.
// All are zero or empty when the program starts, and resetModuleState()
// brings them back there.

// The board, by cell index: the visible grid the player shoots at and the
// hidden one that holds the fleet. A cell's state is its brush colour.
extern std::array<ui::Shape*, board::kCellCount> PlayerGrid;
extern std::array<ui::Shape*, board::kCellCount> FleetGrid;
extern std::array<ui::Label*, board::kSide> ColumnLabels;
extern std::array<ui::Label*, board::kSide> RowLabels;

// One flag per ship colour, in the order of fleet::kAfloatColors: 1 while that
// ship has not been reported sunk.
extern std::array<int, fleet::kShipCount> ShipAfloat;

// The previous shot's cell on the player grid, and the cell through which a
// shot reaches the fleet grid; after every shot both name the same cell.
extern int LastShot;
extern int FleetShot;

// The file the game was last saved to through the dialog or opened from;
// empty when there is none.
extern std::string CurrentFileName;

// Everything above back to its start-up value, as for a new program.
void resetModuleState();

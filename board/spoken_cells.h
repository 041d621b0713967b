#pragma once

#include "ui/color.h"

#include <string>

namespace board {

// How a screen reader names a cell: by its row and column as the coordinate
// labels number them, "Zeile 1, Spalte 1" to "Zeile 45, Spalte 45".
std::string spokenCellName(int k);

// How a screen reader tells a cell's state from its PlayerGrid colour: not
// shot, or a hit or a miss, the latest shot apart from earlier ones.
std::string spokenCellState(ui::Color playerColor);

} // namespace board

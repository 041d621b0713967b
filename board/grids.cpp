/*
 * Defines the board's shared arrays, all null until FormCreate fills them.
 */
#include "board/grids.h"

std::array<ui::Shape*, board::kCellCount> PlayerGrid {};
std::array<ui::Shape*, board::kCellCount> FleetGrid {};
std::array<ui::Label*, board::kSide> ColumnLabels {};
std::array<ui::Label*, board::kSide> RowLabels {};

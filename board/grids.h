#pragma once

#include "board/cell_index.h"
#include "ui/label.h"
#include "ui/shape.h"

#include <array>

// The board, by cell index: the visible grid the player shoots at and the
// hidden one that holds the fleet. A cell's state is its brush colour.
extern std::array<ui::Shape*, board::kCellCount> PlayerGrid;
extern std::array<ui::Shape*, board::kCellCount> FleetGrid;
extern std::array<ui::Label*, board::kSide> ColumnLabels;
extern std::array<ui::Label*, board::kSide> RowLabels;

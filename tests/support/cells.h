#pragma once

#include "board/cell_index.h"

namespace testing_support {

// The cell index of a row and a column, both from 0, as tests name cells.
constexpr int cellIndex(int row, int column)
{
    return row * board::kSide + column;
}

} // namespace testing_support

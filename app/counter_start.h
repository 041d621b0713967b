#pragma once

#include "board/cell_index.h"
#include "fleet/afloat_colors.h"

#include <string>

// The counters' texts at start-up and after the reset: nothing shot yet,
// every cell left, the whole fleet still missing.
namespace app {

inline constexpr const char* kNothingCounted = "0";

inline std::string cellsLeftAtStart()
{
    return std::to_string(board::kCellCount);
}

inline std::string shipsMissingAtStart()
{
    return std::to_string(fleet::kShipCount);
}

} // namespace app

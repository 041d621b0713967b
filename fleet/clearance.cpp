/*
 * Tests a ship's start for free water by index steps, without checking their range.
 */
#include "fleet/clearance.h"

namespace fleet {

bool isClear(
    std::span<const ui::Color, board::kCellCount> fleet, int start, const ClearanceSet& set)
{
    for (int step : set.cells()) {
        if (fleet[start + step] != ui::clBlack)
            return false;
    }
    return true;
}

} // namespace fleet

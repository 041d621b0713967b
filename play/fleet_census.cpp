#include "play/fleet_census.h"

#include "app/module_state.h"
#include "fleet/afloat_colors.h"

namespace play {

FleetCensus takeCensus(int settledCell, int hitCell)
{
    FleetCensus census;
    std::size_t seen = 0;
    for (int k = 0; k < board::kCellCount; ++k) {
        if (k == settledCell || k == hitCell)
            continue; // black or gray after the shot: no ship colour
        const ui::Color c = FleetGrid[k]->brushColor();
        if (c == ui::clBlack)
            continue; // water, most of the board: no need to look it up
        if (const int slot = fleet::afloatSlotOf(c);
            slot >= 0 && !census.present[std::size_t(slot)]) {
            census.present[std::size_t(slot)] = true;
            // Once every ship is seen the rest of the board can add nothing.
            if (++seen == census.present.size())
                break;
        }
    }
    return census;
}

} // namespace play

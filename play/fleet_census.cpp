#include "play/fleet_census.h"

#include "board/grids.h"
#include "fleet/ship_afloat.h"

namespace play {

FleetCensus takeCensus(int settledCell, int hitCell)
{
    FleetCensus census;
    for (int k = 0; k < board::kCellCount; ++k) {
        if (k == settledCell || k == hitCell)
            continue; // black or gray after the shot: no ship colour
        const ui::Color c = FleetGrid[k]->brushColor();
        for (std::size_t i = 0; i < fleet::kAfloatColors.size(); ++i) {
            if (c == fleet::kAfloatColors[i]) {
                census.present[i] = true;
                break;
            }
        }
    }
    return census;
}

} // namespace play

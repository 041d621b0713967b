#include "play/fleet_census.h"

#include "app/module_state.h"
#include "fleet/afloat_colors.h"
#include "fleet/ship_table.h"

#include <algorithm>

namespace play {

namespace {

// Whether colour c is left anywhere on FleetGrid but in the two cells the shot
// turns gray or black. Ship cells lie close together, so the search starts
// within the longest ship's length of rows around the hit and usually ends
// there.
bool occursElsewhere(ui::Color c, int hitCell, int settledCell)
{
    constexpr int kNear = fleet::lengthOf(fleet::ShipClass::Battleship) * board::kSide;
    const int from = std::max(0, hitCell - kNear);
    auto look = [&](int begin, int end) {
        for (int k = begin; k < end; ++k)
            if (k != hitCell && k != settledCell && FleetGrid[k]->brushColor() == c)
                return true;
        return false;
    };
    const int to = std::min(board::kCellCount, hitCell + kNear + 1);
    return look(from, to) || look(0, from) || look(to, board::kCellCount);
}

} // namespace

FleetCensus takeCensus(int settledCell, int hitCell)
{
    // A ship keeps its flag only while its colour is on the board: the flags
    // are set by a start, which paints every ship, and by opening a game, from
    // the colours it holds. A shot takes a ship colour from one cell only, the
    // hit one (the settled cell is a gray hit turning black), so every other
    // afloat ship is still there, and only the hit ship needs looking for.
    FleetCensus census;
    for (std::size_t i = 0; i < census.present.size(); ++i)
        census.present[i] = ShipAfloat[i] == 1;
    if (hitCell < 0)
        return census;
    const ui::Color hitColor = FleetGrid[hitCell]->brushColor();
    if (const int slot = fleet::afloatSlotOf(hitColor);
        slot >= 0 && census.present[std::size_t(slot)])
        census.present[std::size_t(slot)] = occursElsewhere(hitColor, hitCell, settledCell);
    return census;
}

} // namespace play

#pragma once

#include <array>

namespace play {

// Which of the ten ship colours (in ShipAfloat's order) still occur on
// FleetGrid once a shot has been applied: the settled cell turned black and
// a hit cell turned gray. One pass over the grid answers all ten ships.
struct FleetCensus {
    std::array<bool, 10> present {};
};

// settledCell is the fleet cell the shot's settling paints black (or -1),
// hitCell the fleet cell it marks gray (or -1).
FleetCensus takeCensus(int settledCell, int hitCell);

} // namespace play

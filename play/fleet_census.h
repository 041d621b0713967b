#pragma once

#include "fleet/afloat_colors.h"

#include <array>

namespace play {

// Which of the ships still afloat (in ShipAfloat's order) still show their
// colour on FleetGrid once a shot has been applied: the settled cell turned
// black and a hit cell turned gray.
struct FleetCensus {
    std::array<bool, fleet::kShipCount> present {};
};

// settledCell is the fleet cell the shot's settling paints black (or -1),
// hitCell the fleet cell it marks gray (or -1).
FleetCensus takeCensus(int settledCell, int hitCell);

} // namespace play

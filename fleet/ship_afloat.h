#pragma once

#include <array>

// One flag per ship colour, in the order yellow, green, blue, white, red,
// purple, navy, lime, fuchsia, aqua: 1 while that ship is not reported sunk.
extern std::array<int, 10> ShipAfloat;

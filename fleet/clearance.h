#pragma once

#include "board/cell_index.h"
#include "fleet/ship_table.h"
#include "ui/color.h"

#include <array>
#include <span>

namespace fleet {

// The values are those the orientation draw gives.
enum class Orientation { Horizontal = 0, Vertical = 1 };

// The cells a ship covers and the water it needs around it, as index steps
// from its start cell (its top-left cell). The footprint comes first, in
// painting order; a chosen part of the ring around it follows. Of any two
// neighbouring ring cells along a side one is tested, and every corner is:
// a ship two cells thick cannot reach the ring without covering one of them.
struct ClearanceSet {
    std::array<int, 36> steps {};
    int size = 0;
    int footprintSize = 0;

    constexpr std::span<const int> cells() const { return { steps.data(), std::size_t(size) }; }
    constexpr std::span<const int> footprint() const
    {
        return { steps.data(), std::size_t(footprintSize) };
    }
};

constexpr ClearanceSet makeClearanceSet(int length, Orientation orientation)
{
    ClearanceSet set;
    auto add = [&set](int dr, int dc) { set.steps[set.size++] = board::kSide * dr + dc; };
    if (orientation == Orientation::Vertical) {
        for (int i = 0; i < length; ++i) {
            add(i, 0);
            add(i, 1);
        }
        set.footprintSize = set.size;
        add(-1, 0);
        add(-1, -1);
        add(-1, 2);
        for (int i = 1; i < length; i += 2) {
            add(i, -1);
            add(i, 2);
        }
        add(length, 0);
        add(length, -1);
        add(length, 2);
    } else {
        for (int row = 0; row < 2; ++row) {
            for (int j = 0; j < length; ++j)
                add(row, j);
        }
        set.footprintSize = set.size;
        add(0, -1);
        add(-1, -1);
        add(2, -1);
        for (int j = 1; j < length; j += 2) {
            add(-1, j);
            add(2, j);
        }
        add(0, length);
        add(-1, length);
        add(2, length);
    }
    return set;
}

// By class, then orientation.
inline constexpr auto kClearanceSets = [] {
    std::array<std::array<ClearanceSet, 2>, 4> sets {};
    for (ShipClass c : kShipClasses) {
        sets[int(c)][0] = makeClearanceSet(lengthOf(c), Orientation::Horizontal);
        sets[int(c)][1] = makeClearanceSet(lengthOf(c), Orientation::Vertical);
    }
    return sets;
}();

constexpr const ClearanceSet& clearanceSet(ShipClass c, Orientation orientation)
{
    return kClearanceSets[int(c)][int(orientation)];
}

// Whether every cell of the set around start is water. Any other colour, not
// only a ship's, counts as occupied; the test stops at the first such cell.
// The caller keeps every cell it names on the board (see the draw ranges).
bool isClear(
    std::span<const ui::Color, board::kCellCount> fleet, int start, const ClearanceSet& set);

} // namespace fleet

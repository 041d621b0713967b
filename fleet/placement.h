#pragma once

#include "board/cell_index.h"
#include "fleet/clearance.h"
#include "fleet/ship_table.h"
#include "ui/color.h"

#include <array>
#include <optional>
#include <span>

namespace fleet {

// The last cell a clearance test ever reaches, one short of the board's last:
// the ring's corner below and to the right of a ship started at the largest
// draw.
inline constexpr int kLastTestedCell = board::kCellCount - 2;

// The largest index step of a clearance set: that corner of its ring.
constexpr int farthestStep(const ClearanceSet& set)
{
    int farthest = 0;
    for (int step : set.cells())
        farthest = step > farthest ? step : farthest;
    return farthest;
}

// Start draws are taken below this bound. Its largest draw needs no column fix
// and, with the farthest cell of the clearance set, reaches kLastTestedCell:
// 2022 - 45 x length for a vertical ship, 1934 - length for a horizontal one.
// By class, then orientation, worked out once.
inline constexpr auto kDrawRanges = [] {
    std::array<std::array<int, 2>, kShipClasses.size()> ranges {};
    for (ShipClass c : kShipClasses)
        for (Orientation o : { Orientation::Horizontal, Orientation::Vertical })
            ranges[std::size_t(c)][std::size_t(o)]
                = kLastTestedCell + 1 - farthestStep(clearanceSet(c, o));
    return ranges;
}();

constexpr int drawRange(ShipClass c, Orientation orientation)
{
    return kDrawRanges[std::size_t(c)][std::size_t(orientation)];
}

// The start cell a draw leads to, or nothing when the guard turns it away.
// A draw in the last column starts at column 0 of the next row; a horizontal
// ship that would run past the row's end is moved back until it fits. Starts
// of row 0 and cell 45 are refused so that the ring above and to the left of
// the ship stays on the board.
constexpr std::optional<int> startFromDraw(int draw, ShipClass c, Orientation orientation)
{
    const int length = lengthOf(c);
    const int column = board::columnOf(draw);
    int start = draw;
    if (column == board::kSide - 1)
        start = draw + 1;
    else if (orientation == Orientation::Horizontal && column > board::kSide - length)
        start = draw - (column - (board::kSide - length));
    if (start <= board::kSide)
        return std::nullopt;
    return start;
}

// Ordinary play never comes near this many failed draws for one ship; only a
// board crowded with colours does, and the retry would then never end.
inline constexpr int kDrawsBeforeSearch = 10000;

struct Placement {
    int start = 0;
    Orientation orientation = Orientation::Horizontal;
};

// Draws the ship's orientation, then starts until one is clear, and paints
// the ship onto fleet. After drawsBeforeSearch failed draws every draw of the
// range is examined instead and one of the clear ones taken at random, each
// start weighted as the retry would have weighted it; when the drawn
// orientation has none, the other orientation is examined the same way.
// Nothing when neither has a clear start; fleet is then unchanged.
std::optional<Placement> placeShip(std::span<ui::Color, board::kCellCount> fleet, const Ship& ship,
    int drawsBeforeSearch = kDrawsBeforeSearch);

// The whole ship table in order, painted onto fleet; nothing as soon as one
// ship does not fit (fleet then holds the ships placed before it).
std::optional<std::array<Placement, kShipCount>> planFleet(
    std::span<ui::Color, board::kCellCount> fleet);

} // namespace fleet

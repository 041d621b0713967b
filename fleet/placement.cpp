#include "fleet/placement.h"

#include "runtime/random.h"

#include <algorithm>
#include <vector>

namespace fleet {
namespace {

// Every cell a start may test lies on the board, for every class and
// orientation: the guard covers the smallest step, the draw range the largest.
constexpr bool staysOnBoard(ShipClass c, Orientation orientation)
{
    const auto cells = clearanceSet(c, orientation).cells();
    const int lowest = *std::min_element(cells.begin(), cells.end());
    const int highest = *std::max_element(cells.begin(), cells.end());
    const int range = drawRange(c, orientation);
    for (int draw = 0; draw < range; ++draw) {
        const auto start = startFromDraw(draw, c, orientation);
        if (start && (*start + lowest < 0 || *start + highest >= board::kCellCount))
            return false;
    }
    return true;
}

constexpr bool everySetStaysOnBoard()
{
    for (ShipClass c : kShipClasses) {
        if (!staysOnBoard(c, Orientation::Horizontal) || !staysOnBoard(c, Orientation::Vertical))
            return false;
    }
    return true;
}
static_assert(everySetStaysOnBoard());

std::optional<int> drawClearStart(std::span<const ui::Color, board::kCellCount> fleet, ShipClass c,
    Orientation orientation, int drawsBeforeSearch)
{
    const ClearanceSet& set = clearanceSet(c, orientation);
    const int range = drawRange(c, orientation);
    for (int failed = 0; failed < drawsBeforeSearch; ++failed) {
        const auto start = startFromDraw(runtime::random::below(range), c, orientation);
        if (start && isClear(fleet, *start, set))
            return start;
    }
    return std::nullopt;
}

// Every clear start of one orientation, a start reached by several draws
// listed once for each, so that picking one at random weights the starts
// as the retry would have weighted them.
std::vector<int> clearStarts(
    std::span<const ui::Color, board::kCellCount> fleet, ShipClass c, Orientation orientation)
{
    const ClearanceSet& set = clearanceSet(c, orientation);
    std::vector<int> clear;
    const int range = drawRange(c, orientation);
    for (int draw = 0; draw < range; ++draw) {
        const auto start = startFromDraw(draw, c, orientation);
        if (start && isClear(fleet, *start, set))
            clear.push_back(*start);
    }
    return clear;
}

Orientation other(Orientation o)
{
    return o == Orientation::Vertical ? Orientation::Horizontal : Orientation::Vertical;
}

} // namespace

std::optional<Placement> placeShip(
    std::span<ui::Color, board::kCellCount> fleet, const Ship& ship, int drawsBeforeSearch)
{
    // Drawn once: a ship keeps its orientation through all its draws.
    Orientation orientation = Orientation(runtime::random::below(2));
    auto start = drawClearStart(fleet, ship.shipClass, orientation, drawsBeforeSearch);
    if (!start) {
        // The drawn orientation first, as the retry would have gone on in it.
        // A board where only the other one has room would keep the retry
        // going for ever, so that one is examined before the ship is given up.
        for (Orientation o : { orientation, other(orientation) }) {
            const std::vector<int> clear = clearStarts(fleet, ship.shipClass, o);
            if (!clear.empty()) {
                orientation = o;
                start = clear[std::size_t(runtime::random::below(int(clear.size())))];
                break;
            }
        }
    }
    if (!start)
        return std::nullopt;
    for (int step : clearanceSet(ship.shipClass, orientation).footprint())
        fleet[*start + step] = ship.color();
    return Placement { *start, orientation };
}

std::optional<std::array<Placement, kShipCount>> planFleet(
    std::span<ui::Color, board::kCellCount> fleet)
{
    std::array<Placement, kShipCount> plan;
    for (std::size_t i = 0; i < kShipTable.size(); ++i) {
        const auto placed = placeShip(fleet, kShipTable[i]);
        if (!placed)
            return std::nullopt;
        plan[i] = *placed;
    }
    return plan;
}

} // namespace fleet

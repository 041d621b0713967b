/*
 * Follows a ship from the random draw to its painted cells. The first test checks the arithmetic
 * that turns a drawn number into a start or refuses it. The rest call fleet::placeShip on prepared
 * boards, with random draws first or with the search at once, and check the orientation, the start
 * and the painted cells. Fixed seeds make the placements repeatable, and the clearance sets supply
 * the steps for building boards and checking results.
 */
#include "board/cell_index.h"
#include "fleet/clearance.h"
#include "fleet/placement.h"
#include "fleet/ship_table.h"
#include "runtime/random.h"
#include "tests/support/cells.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <vector>

using fleet::Orientation;
using fleet::ShipClass;
using testing_support::cellIndex;

namespace {

using Board = std::array<ui::Color, board::kCellCount>;

TEST(DrawTest, RangesAndColumnFix)
{
    struct Range {
        ShipClass shipClass;
        int vertical, horizontal;
    };
    // Each range is 2025 minus the set's largest step minus 1. For the vertical submarine that is
    // 2025 - 182 - 1 = 1842, so the largest draw, 1841, reaches cell 2023 at most and stays on the
    // board.
    for (const Range& r : std::vector<Range> { { ShipClass::Submarine, 1842, 1930 },
             { ShipClass::Destroyer, 1752, 1928 }, { ShipClass::Cruiser, 1662, 1926 },
             { ShipClass::Battleship, 1572, 1924 } }) {
        EXPECT_EQ(fleet::drawRange(r.shipClass, Orientation::Vertical), r.vertical);
        EXPECT_EQ(fleet::drawRange(r.shipClass, Orientation::Horizontal), r.horizontal);
    }

    struct Case {
        int draw;
        ShipClass shipClass;
        Orientation orientation;
        std::optional<int> start;
    };
    const auto V = Orientation::Vertical;
    const auto H = Orientation::Horizontal;
    // 46 is the smallest start, since step -46 then lands on cell 0; from 45 it would leave the
    // board. Column 44 moves on to column 0 of the next row in either orientation. Otherwise a
    // horizontal ship that would stick out is pulled back to the last column where it fits: 41 for
    // a submarine, 39 for a destroyer, 35 for a battleship.
    const std::vector<Case> cases = {
        { 0, ShipClass::Submarine, V, std::nullopt },
        { 45, ShipClass::Submarine, H, std::nullopt }, // row 1, column 0: never a start
        { 44, ShipClass::Submarine, V, std::nullopt }, // moved to 45, still refused
        { 46, ShipClass::Submarine, V, 46 },
        { cellIndex(1, 44), ShipClass::Submarine, V, cellIndex(2, 0) },
        { cellIndex(1, 44), ShipClass::Battleship, H, cellIndex(2, 0) },
        { cellIndex(7, 43), ShipClass::Submarine, V, cellIndex(7, 43) },
        { cellIndex(7, 41), ShipClass::Submarine, H, cellIndex(7, 41) },
        { cellIndex(7, 42), ShipClass::Submarine, H, cellIndex(7, 41) },
        { cellIndex(7, 43), ShipClass::Submarine, H, cellIndex(7, 41) },
        { cellIndex(7, 36), ShipClass::Battleship, H, cellIndex(7, 35) },
        { cellIndex(7, 35), ShipClass::Battleship, H, cellIndex(7, 35) },
        { cellIndex(7, 39), ShipClass::Destroyer, H, cellIndex(7, 39) },
        { cellIndex(7, 40), ShipClass::Destroyer, H, cellIndex(7, 39) },
        { 1929, ShipClass::Submarine, H, 1929 }, // the largest draw needs no fix
        { 1571, ShipClass::Battleship, V, 1571 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(fleet::startFromDraw(c.draw, c.shipClass, c.orientation), c.start);
    }
}

// Water only where a vertical submarine at vertical and a horizontal one at
// horizontal can go; every other cell is taken.
struct TwoPockets {
    int vertical = cellIndex(5, 5);
    int horizontal = cellIndex(30, 30);
    Board board;

    TwoPockets()
    {
        board.fill(ui::clGray);
        // The margin is opened too, as a start is clear only with water on its tested margin
        // cells.
        const auto open = [this](int start, Orientation o) {
            for (int step : fleet::clearanceSet(ShipClass::Submarine, o).cells())
                board[start + step] = ui::clBlack;
        };
        open(vertical, Orientation::Vertical);
        open(horizontal, Orientation::Horizontal);
    }
};

TEST(PlaceShipTest, FindsTheOnlyClearStartWithOrWithoutTheSearch)
{
    const fleet::Ship& yellow = fleet::kShipTable[0];
    std::set<Orientation> drawn;
    // With 0 draws the search has to find the pocket without any help from luck.
    for (int drawsBeforeSearch : { fleet::kDrawsBeforeSearch, 0 }) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << drawsBeforeSearch << " draws, seed " << seed);
            TwoPockets pockets;
            runtime::random::seed(seed);
            const auto placed = fleet::placeShip(pockets.board, yellow, drawsBeforeSearch);
            ASSERT_TRUE(placed);
            drawn.insert(placed->orientation);
            EXPECT_EQ(placed->start,
                placed->orientation == Orientation::Vertical ? pockets.vertical
                                                             : pockets.horizontal);
            // Comparing whole boards also shows that the margin stays unpainted.
            Board expected = TwoPockets().board;
            for (int step :
                fleet::clearanceSet(ShipClass::Submarine, placed->orientation).footprint())
                expected[placed->start + step] = ui::clYellow;
            EXPECT_EQ(pockets.board, expected);
        }
    }
    // Both pockets must have been used over all the runs, or one orientation went untested.
    EXPECT_EQ(drawn.size(), 2u);
}

TEST(PlaceShipTest, SearchPicksAmongAllClearStartsOfEitherOrientation)
{
    // Rows 0 to 9 free, the rest taken: a few hundred starts for a horizontal
    // battleship, none for a vertical one. A ship drawn vertical is placed
    // horizontally all the same.
    Board b;
    b.fill(ui::clBlack);
    for (int k = cellIndex(10, 0); k < board::kCellCount; ++k)
        b[k] = ui::clMaroon;
    const fleet::Ship& white = fleet::kShipTable[9];

    std::set<int> seen, rows, columns;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Board copy = b;
        runtime::random::seed(seed);
        const auto placed = fleet::placeShip(copy, white, 0);
        ASSERT_TRUE(placed);
        ASSERT_EQ(placed->orientation, Orientation::Horizontal);
        // Asks the board from before the placement, because the copy already carries the ship.
        ASSERT_TRUE(fleet::isClear(
            b, placed->start, fleet::clearanceSet(ShipClass::Battleship, placed->orientation)));
        seen.insert(placed->start);
        rows.insert(board::rowOf(placed->start));
        columns.insert(board::columnOf(placed->start));
    }
    // The clear starts lie in rows 1 to 7, columns 0 to 35.
    EXPECT_GT(seen.size(), 50u);
    // A start in row r tests cells in rows r - 1 and r + 2, so with rows 0 to 9 free r runs from 1
    // to 7.
    EXPECT_EQ(rows, (std::set<int> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(*columns.rbegin(), 35);
}

TEST(PlaceShipTest, NoClearStartLeavesTheBoardAsItWas)
{
    // Every fourth column taken: no ship two cells thick fits between them.
    Board b;
    // The free strips are three columns wide. A vertical ship fills two of them and its margin
    // meets a taken column; a horizontal one is at least four columns long and crosses one.
    for (int k = 0; k < board::kCellCount; ++k)
        b[k] = board::columnOf(k) % 4 == 0 ? ui::clGray : ui::clBlack;
    for (const fleet::Ship& ship : fleet::kShipTable) {
        for (std::uint64_t seed : { 1u, 2u, 3u, 4u }) {
            Board copy = b;
            runtime::random::seed(seed);
            EXPECT_FALSE(fleet::placeShip(copy, ship));
            // A failed placement must not leave a partly painted ship behind.
            EXPECT_EQ(copy, b);
        }
    }
}

} // namespace

/*
 * Checks the rule that keeps ships apart, from its data up to its verdict. The first test compares
 * the step tables of the four ship classes in both orientations with literal lists. The others
 * paint boards, ask fleet::isClear about one start and compare the answer. Steps are differences
 * between cell indices on a board 45 columns wide, so a step past a row's end lands in a
 * neighbouring row, and the edge cases hold that behaviour fixed.
 */
#include "board/cell_index.h"
#include "fleet/clearance.h"
#include "tests/support/cells.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using fleet::Orientation;
using fleet::ShipClass;

namespace {

// Copies the span because a span has no equality of its own, while gtest can compare and print
// vectors.
std::vector<int> asVector(std::span<const int> steps)
{
    return { steps.begin(), steps.end() };
}

// The sets written out as index steps, footprint first in painting order,
// then the margin cells in testing order.
TEST(ClearanceSets, MatchTheWrittenOutIndexSteps)
{
    struct Row {
        ShipClass shipClass;
        Orientation orientation;
        std::vector<int> footprint;
        std::vector<int> margin;
    };
    // A step is 45 times the rows down plus the columns across. The vertical submarine covers two
    // columns and four rows, so its last footprint cell is 3 * 45 + 1 = 136. Its margin begins
    // with -45, the cell above the start, and ends with 182, four rows down and two columns right,
    // the corner below right. The margin leaves gaps, such as -44 and -1, which ships two cells
    // thick cannot use without touching a tested cell.
    const std::vector<Row> rows = {
        { ShipClass::Submarine, Orientation::Vertical, { 0, 1, 45, 46, 90, 91, 135, 136 },
            { -45, -46, -43, 44, 47, 134, 137, 180, 179, 182 } },
        { ShipClass::Submarine, Orientation::Horizontal, { 0, 1, 2, 3, 45, 46, 47, 48 },
            { -1, -46, 89, -44, 91, -42, 93, 4, -41, 94 } },
        { ShipClass::Destroyer, Orientation::Vertical,
            { 0, 1, 45, 46, 90, 91, 135, 136, 180, 181, 225, 226 },
            { -45, -46, -43, 44, 47, 134, 137, 224, 227, 270, 269, 272 } },
        { ShipClass::Destroyer, Orientation::Horizontal,
            { 0, 1, 2, 3, 4, 5, 45, 46, 47, 48, 49, 50 },
            { -1, -46, 89, -44, 91, -42, 93, -40, 95, 6, -39, 96 } },
        { ShipClass::Cruiser, Orientation::Vertical,
            { 0, 1, 45, 46, 90, 91, 135, 136, 180, 181, 225, 226, 270, 271, 315, 316 },
            { -45, -46, -43, 44, 47, 134, 137, 224, 227, 314, 317, 360, 359, 362 } },
        { ShipClass::Cruiser, Orientation::Horizontal,
            { 0, 1, 2, 3, 4, 5, 6, 7, 45, 46, 47, 48, 49, 50, 51, 52 },
            { -1, -46, 89, -44, 91, -42, 93, -40, 95, -38, 97, 8, -37, 98 } },
        { ShipClass::Battleship, Orientation::Vertical,
            { 0, 1, 45, 46, 90, 91, 135, 136, 180, 181, 225, 226, 270, 271, 315, 316, 360, 361, 405,
                406 },
            { -45, -46, -43, 44, 47, 134, 137, 224, 227, 314, 317, 404, 407, 450, 449, 452 } },
        { ShipClass::Battleship, Orientation::Horizontal,
            { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54 },
            { -1, -46, 89, -44, 91, -42, 93, -40, 95, -38, 97, -36, 99, 10, -35, 100 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("length " + std::to_string(fleet::lengthOf(row.shipClass))
            + (row.orientation == Orientation::Vertical ? " vertical" : " horizontal"));
        const fleet::ClearanceSet& set = fleet::clearanceSet(row.shipClass, row.orientation);
        // cells() has to be the footprint followed by the margin, in that order; a set with the
        // right steps in another order fails.
        std::vector<int> all = row.footprint;
        all.insert(all.end(), row.margin.begin(), row.margin.end());
        EXPECT_EQ(asVector(set.footprint()), row.footprint);
        EXPECT_EQ(asVector(set.cells()), all);
    }
}

using Board = std::array<ui::Color, board::kCellCount>;

// Black is water, the one colour that isClear takes as free.
Board emptyBoard()
{
    Board b;
    b.fill(ui::clBlack);
    return b;
}

// A ship already on the board, as a block of cells.
struct Block {
    // The row and column of the top left cell, then the height and width in cells.
    int row, column, rows, columns;
};

// Crafted boards around one start: what the test refuses and what it allows.
TEST(ClearanceTest, RefusesExactlyWhatTouchesAndWhatWrapsAround)
{
    using testing_support::cellIndex;
    // The start is the index of the new ship's top left cell; clear is the verdict expected from
    // isClear.
    struct Case {
        const char* name;
        std::vector<Block> ships;
        ShipClass shipClass;
        Orientation orientation;
        int start;
        bool clear;
    };
    // The new ship: a vertical submarine at rows 10-13, columns 10-11, or a
    // horizontal destroyer at rows 20-21, columns 20-25.
    const int vStart = cellIndex(10, 10);
    const int hStart = cellIndex(20, 20);
    const auto sub = ShipClass::Submarine;
    const auto destroyer = ShipClass::Destroyer;
    const auto V = Orientation::Vertical;
    const auto H = Orientation::Horizontal;
    // Blocks in the middle of the board have the shape of ships. For "corner contact above left",
    // rows 6-9 and columns 8-9 end at cell (9, 9), which is step -46 from (10, 10). At the edges a
    // single cell stands alone, so that one step decides: from (10, 0), index 450, step 44 gives
    // 494, which is (10, 44), and is refused. Cell (11, 44) would be step 89, which a vertical
    // submarine does not test, so that start counts as clear. Likewise step 4 from (10, 41) gives
    // 495, which is (11, 0).
    const std::vector<Case> cases = {
        { "empty board", {}, sub, V, vStart, true },
        { "overlap", { { 12, 11, 2, 4 } }, sub, V, vStart, false },
        { "side contact", { { 11, 12, 4, 2 } }, sub, V, vStart, false },
        { "corner contact above left", { { 6, 8, 4, 2 } }, sub, V, vStart, false },
        { "corner contact below right", { { 14, 12, 2, 4 } }, sub, V, vStart, false },
        { "corner contact, horizontal", { { 22, 26, 2, 4 } }, destroyer, H, hStart, false },
        // The cell above the right column is not tested, but a ship there also
        // covers one of its tested neighbours.
        { "reaches (-1, 1) from the right", { { 8, 11, 2, 4 } }, sub, V, vStart, false },
        { "reaches (-1, 1) from the left", { { 8, 8, 2, 4 } }, sub, V, vStart, false },
        { "reaches (1, -1) from below, horizontal", { { 21, 18, 4, 2 } }, destroyer, H, hStart,
            false },
        { "one water cell to the side", { { 11, 7, 4, 2 } }, sub, V, vStart, true },
        { "one water cell above", { { 5, 10, 4, 2 } }, sub, V, vStart, true },
        { "one water cell below, offset", { { 15, 11, 2, 4 } }, sub, V, vStart, true },
        { "one water cell to the right, horizontal", { { 20, 27, 2, 6 } }, destroyer, H, hStart,
            true },
        { "one water cell above, horizontal", { { 17, 18, 2, 10 } }, destroyer, H, hStart, true },
        // Against the left edge the cells left of column 0 are column 44 of
        // the row above.
        { "left edge, column 44 of row r-2", { { 8, 44, 1, 1 } }, sub, V, cellIndex(10, 0), false },
        { "left edge, column 44 of row r", { { 10, 44, 1, 1 } }, sub, V, cellIndex(10, 0), false },
        { "left edge, column 44 of row r+2", { { 12, 44, 1, 1 } }, sub, V, cellIndex(10, 0),
            false },
        { "left edge, column 44 of row r+3", { { 13, 44, 1, 1 } }, sub, V, cellIndex(10, 0),
            false },
        { "left edge, column 44 of row r+1", { { 11, 44, 1, 1 } }, sub, V, cellIndex(10, 0), true },
        // Against the right edge the cells right of column 44 are column 0 of
        // the row below.
        { "right edge, column 0 of row r", { { 10, 0, 1, 1 } }, sub, H, cellIndex(10, 41), false },
        { "right edge, column 0 of row r+1", { { 11, 0, 1, 1 } }, sub, H, cellIndex(10, 41),
            false },
        { "right edge, column 0 of row r+3", { { 13, 0, 1, 1 } }, sub, H, cellIndex(10, 41),
            false },
        { "right edge, column 0 of row r+2", { { 12, 0, 1, 1 } }, sub, H, cellIndex(10, 41), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh board for each case, so no block is left over from the one before.
        Board b = emptyBoard();
        for (const Block& s : c.ships) {
            for (int r = s.row; r < s.row + s.rows; ++r) {
                for (int col = s.column; col < s.column + s.columns; ++col)
                    b[cellIndex(r, col)] = ui::clRed;
            }
        }
        EXPECT_EQ(
            fleet::isClear(b, c.start, fleet::clearanceSet(c.shipClass, c.orientation)), c.clear);
    }
}

// Occupies one cell at a time, so each step of the set must refuse the start by itself, whether it
// belongs to the footprint or the margin.
TEST(ClearanceTest, AnyColourOtherThanBlackIsOccupied)
{
    const fleet::ClearanceSet& set = fleet::clearanceSet(ShipClass::Cruiser, Orientation::Vertical);
    // Far enough inside that all steps stay on the board: the start is index 230, and the steps
    // from -46 to 362 reach cells 184 to 592.
    const int start = testing_support::cellIndex(5, 5);
    for (ui::Color c : { ui::clGray, ui::clMaroon, ui::clHighlight, ui::clWhite }) {
        for (int step : set.cells()) {
            Board b = emptyBoard();
            b[start + step] = c;
            EXPECT_FALSE(fleet::isClear(b, start, set)) << "step " << step;
        }
    }
}

} // namespace

/*
 * Starts games under fixed clock values and reads the result back from the colours in FleetGrid,
 * where black is water. expectFleet gathers the coloured cells into one bounding box per ship,
 * with shipIndexOf tying a colour to its row of the ship table. A failed ASSERT leaves only
 * expectFleet itself, so the looping tests ask HasFatalFailure after each call. Tests that start
 * repeatedly on one form click Button2 between rounds, which turns the board black again.
 */
#include "app/module_state.h"
#include "board/cell_index.h"
#include "fleet/ship_table.h"
#include "runtime/random.h"
#include "tests/support/cells.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "ui/input.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using testing_support::captureState;
using testing_support::cellIndex;
using testing_support::GameFixture;

namespace {

using FleetStartTest = GameFixture;

// The first match wins, so this relies on each ship having a colour of its own. A colour outside
// the table gives -1, which must be ruled out before it is used as an index.
int shipIndexOf(ui::Color c)
{
    for (std::size_t i = 0; i < fleet::kShipTable.size(); ++i) {
        if (fleet::kShipTable[i].color() == c)
            return int(i);
    }
    return -1;
}

// Checks the ten ships on FleetGrid, ignoring the cells in `foreign`, and
// notes which columns they use.
void expectFleet(const std::vector<int>& foreign, std::array<bool, board::kSide>& columnsUsed)
{
    // The limits start inverted, so the first cell of a ship sets all four of them.
    struct Box {
        int cells = 0, top = board::kSide, bottom = -1, left = board::kSide, right = -1;
    };
    std::array<Box, 10> boxes;
    for (int k = 0; k < board::kCellCount; ++k) {
        const ui::Color c = FleetGrid[k]->brushColor();
        // Foreign cells are left out before the colour lookup, since their colours belong to no
        // ship.
        if (c == ui::clBlack || std::count(foreign.begin(), foreign.end(), k))
            continue;
        const int ship = shipIndexOf(c);
        ASSERT_GE(ship, 0) << "cell " << k;
        const int row = board::rowOf(k), column = board::columnOf(k);
        Box& b = boxes[ship];
        ++b.cells;
        b.top = std::min(b.top, row);
        b.bottom = std::max(b.bottom, row);
        b.left = std::min(b.left, column);
        b.right = std::max(b.right, column);
        columnsUsed[column] = true;
        // Every neighbour on the board, sides and corners: water or the same
        // ship, never another ship or a foreign cell.
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = row + dr, col = column + dc;
                // Cells at the edge have fewer than eight neighbours; this test must come before
                // cellIndex, which would otherwise get a row or column off the board.
                if (r < 0 || r >= board::kSide || col < 0 || col >= board::kSide)
                    continue;
                const ui::Color n = FleetGrid[cellIndex(r, col)]->brushColor();
                // The middle cell, dr and dc both 0, passes as n == c. A foreign cell fails here
                // because its colour is neither water nor the ship's.
                ASSERT_TRUE(n == ui::clBlack || n == c)
                    << "cell " << k << " touches " << r << ", " << col;
            }
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        const int length = fleet::lengthOf(fleet::kShipTable[i].shipClass);
        const int height = b.bottom - b.top + 1, width = b.right - b.left + 1;
        SCOPED_TRACE(i);
        // Together with the box check this proves a solid rectangle: a ship of length 5 must have
        // 10 cells inside a 2 x 5 box, which leaves no room for a gap. A ship with no cells at all
        // stops here with 0.
        ASSERT_EQ(b.cells, 2 * length);
        ASSERT_TRUE((height == 2 && width == length) || (height == length && width == 2));
        // Ships keep off the first and last row. The columns have no such limit, which the first
        // test confirms through columnsUsed.
        ASSERT_GT(b.top, 0);
        ASSERT_LT(b.bottom, board::kSide - 1);
    }
}

TEST_F(FleetStartTest, ManyStartsOnAnEmptyBoardGiveTenSeparateShips)
{
    // Collects over all the starts, as expectFleet only ever sets entries to true.
    std::array<bool, board::kSide> columnsUsed {};
    for (std::uint64_t clock = 0; clock < 2000; ++clock) {
        SCOPED_TRACE(clock);
        startGame(clock);
        ASSERT_TRUE(desktop.errors.empty());
        const int coloured = int(std::count_if(FleetGrid.begin(), FleetGrid.end(),
            [](auto* s) { return s->brushColor() != ui::clBlack; }));
        // Twice the sum of the ten ship lengths, which is therefore 60.
        ASSERT_EQ(coloured, 120);
        expectFleet({}, columnsUsed);
        if (HasFatalFailure())
            return;

        ui::sendClick(*form->Button2);
        ASSERT_TRUE(std::all_of(FleetGrid.begin(), FleetGrid.end(),
            [](auto* s) { return s->brushColor() == ui::clBlack; }));
    }
    // Both outer columns must have held a ship at least once in the 2000 fleets; a placement that
    // kept off the sides as it does off the top and bottom would fail here.
    EXPECT_TRUE(columnsUsed[0]);
    EXPECT_TRUE(columnsUsed[board::kSide - 1]);
}

TEST_F(FleetStartTest, ButtonAndMenuItemEnterPlayAndChangeNothingElse)
{
    for (bool fromMenu : { false, true }) {
        SCOPED_TRACE(fromMenu ? "Starten1" : "Button1");
        // Each round needs a form that has not been started, so the fixture is rebuilt by hand.
        // The trigger is looked up only afterwards, as it has to belong to the new form.
        TearDown();
        SetUp();
        ui::Control& trigger = fromMenu ? static_cast<ui::Control&>(*form->Starten1)
                                        : static_cast<ui::Control&>(*form->Button1);
        // As a finished game and a later reset leave it.
        ShipAfloat.fill(0);
        // Leftovers that a start must not clear: they go into the state captured below and are
        // expected back unchanged.
        form->Edit1->setText("2025");
        form->Label2->show();
        LastShot = 17;
        FleetShot = 18;
        CurrentFileName = "/tmp/spiel.txt";
        const auto before = captureState(*form);

        runtime::random::setClockForTesting([] { return 42; });
        ASSERT_TRUE(ui::sendClick(trigger));

        // The expected state is the old one plus the listed changes, so any other difference
        // captureState records fails the comparison. ShipAfloat was zeroed above to make its
        // change to 1 visible.
        auto expected = before;
        expected.button1 = false;
        expected.starten1 = false;
        expected.board = true;
        expected.labels[3] = false; // Label4
        expected.afloat.fill(1);
        auto after = captureState(*form);
        EXPECT_EQ(std::count(after.fleet.begin(), after.fleet.end(), ui::clBlack),
            board::kCellCount - 120);
        // Where the ships lie depends on the clock, so only their number of cells is checked; the
        // old grid is then put back to keep it out of the comparison.
        after.fleet = before.fleet;
        EXPECT_EQ(after, expected);
        EXPECT_TRUE(desktop.errors.empty());
        EXPECT_FALSE(ui::sendClick(*form->Button1)); // disabled until the reset
    }
}

TEST_F(FleetStartTest, CellsAlreadyColouredAreKeptAndAvoided)
{
    // Blocks of 2 x 2 cells in colours no ship has, away from the edges.
    // Being two cells thick, like a ship, they are kept at a full cell's
    // distance; a single cell could sit on a ring cell the test leaves out.
    std::vector<int> foreign;
    // Rows 10, 16, ..., 34 and columns 10, 18, 26, 34 give 20 blocks, or 80 cells. Between two
    // blocks four rows stay free, just enough for a ship two cells thick with water on both sides.
    for (int row = 10; row <= 34; row += 6) {
        for (int column = 10; column <= 34; column += 8) {
            for (int k : { cellIndex(row, column), cellIndex(row, column + 1),
                     cellIndex(row + 1, column), cellIndex(row + 1, column + 1) })
                foreign.push_back(k);
        }
    }
    // Relies on the four cells of a block being stored one after another: i = 5 gives 5 / 4 = 1,
    // an odd block, hence grey.
    const auto foreignColor = [](std::size_t i) { return i / 4 % 2 ? ui::clGray : ui::clMaroon; };
    std::array<bool, board::kSide> columnsUsed {};
    for (std::uint64_t clock = 0; clock < 200; ++clock) {
        SCOPED_TRACE(clock);
        // The reset has to come before the painting, because it would wipe the blocks as well as
        // the last fleet.
        ui::sendClick(*form->Button2);
        for (std::size_t i = 0; i < foreign.size(); ++i)
            FleetGrid[foreign[i]]->setBrushColor(foreignColor(i));
        startGame(clock);
        ASSERT_TRUE(desktop.errors.empty());
        // expectFleet skips these cells, so their colours are compared here.
        for (std::size_t i = 0; i < foreign.size(); ++i)
            ASSERT_EQ(FleetGrid[foreign[i]]->brushColor(), foreignColor(i));
        expectFleet(foreign, columnsUsed);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(FleetStartTest, BoardWithRoomOnlyAcrossStartsAtTheFirstPress)
{
    // A hand-edited saved game: rows 5, 10, ..., 40 coloured. Between them
    // only horizontal ships have room, so every ship drawn vertical must turn.
    std::vector<int> bands;
    // The strips between the bands are four rows high: in rows 6 to 9 a ship can only lie on 7 and
    // 8, with 6 and 9 as its water.
    for (int row = 5; row <= 40; row += 5) {
        for (int column = 0; column < board::kSide; ++column)
            bands.push_back(cellIndex(row, column));
    }
    std::array<bool, board::kSide> columnsUsed {};
    for (std::uint64_t clock = 0; clock < 20; ++clock) {
        SCOPED_TRACE(clock);
        ui::sendClick(*form->Button2);
        for (int k : bands)
            FleetGrid[k]->setBrushColor(ui::clGray);
        startGame(clock);
        ASSERT_TRUE(desktop.errors.empty());
        // A disabled start button shows that this one press was accepted.
        ASSERT_FALSE(form->Button1->enabled());
        for (int k : bands)
            ASSERT_EQ(FleetGrid[k]->brushColor(), ui::clGray);
        expectFleet(bands, columnsUsed);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(FleetStartTest, BoardWithoutRoomRefusesTheStartAndChangesNothing)
{
    // A hand-edited saved game: the start button enabled, every fourth column
    // of the fleet grid coloured. No ship two cells thick fits in between.
    for (int k = 0; k < board::kCellCount; ++k) {
        // Colours columns 0, 4, ..., 44 and leaves gaps of three, while a ship two cells thick
        // needs four with its water.
        if (board::columnOf(k) % 4 == 0)
            FleetGrid[k]->setBrushColor(ui::clNavy);
    }
    // A mixed pattern, so that a refused start that still set every ship afloat would be noticed.
    ShipAfloat.fill(0);
    ShipAfloat[6] = 1;
    const auto before = captureState(*form);

    startGame(7);

    EXPECT_EQ(
        desktop.errors, std::vector<std::string> { "Die Flotte passt nicht auf das Spielfeld." });
    // Covers the grid too: ships placed before the room ran out must not stay behind.
    EXPECT_EQ(captureState(*form), before);
}

} // namespace

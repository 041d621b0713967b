// The board played with the keyboard: the cursor's shot is the mouse's.
#include "app/module_state.h"
#include "board/cell_index.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "ui/cell_grid.h"
#include "ui/input.h"

#include <vector>

using testing_support::captureState;
using testing_support::GameFixture;
using testing_support::GameState;
using Step = ui::CellGrid::Step;

namespace {

class KeyboardPlayTest : public GameFixture {
protected:
    // Looked up on every call, so no reference is kept across the TearDown and SetUp between two
    // games.
    ui::CellGrid& grid() { return *form->GroupBox3->cellGrid(); }

    // Walks the cursor to cell k with single steps, as the arrow keys do.
    void walkTo(int k)
    {
        // Goes to the right row first, then along it: from 0 to 1012, which is row 22, column 22,
        // takes 22 steps down and 22 to the right. The loop ends only on reaching k, so k must be
        // on the board.
        while (grid().cursor() != k) {
            const int row = board::rowOf(grid().cursor());
            const int column = board::columnOf(grid().cursor());
            if (row != board::rowOf(k))
                grid().step(row < board::rowOf(k) ? Step::Down : Step::Up);
            else
                grid().step(column < board::columnOf(k) ? Step::Right : Step::Left);
        }
    }

    // The ships of clock 5's fleet, some water, a shot cell again, a cell
    // pressed twice in a row: the state after every press.
    std::vector<GameState> play(bool byKeyboard)
    {
        // The same clock for both ways of playing, so that both meet the same fleet.
        startGame(5);
        std::vector<int> cells;
        // Takes the first 30 coloured cells in index order; with the six below that makes 36
        // presses.
        for (int k = 0; k < board::kCellCount && cells.size() < 30; ++k)
            if (FleetGrid[k]->brushColor() != ui::clBlack)
                cells.push_back(k);
        for (int k : { 2024, 0, 1012, 1012, cells.front(), 44 })
            cells.push_back(k);
        std::vector<GameState> states;
        for (int k : cells) {
            if (byKeyboard) {
                walkTo(k);
                grid().pressCursor();
            } else {
                press(k);
            }
            states.push_back(captureState(*form));
        }
        return states;
    }
};

TEST_F(KeyboardPlayTest, AKeyboardGameIsTheMouseGame)
{
    const std::vector<GameState> byMouse = play(false);
    TearDown();
    SetUp();
    const std::vector<GameState> byKeyboard = play(true);
    // Must stop the test on a mismatch, since the loop indexes both lists by the length of one.
    ASSERT_EQ(byMouse.size(), byKeyboard.size());
    for (std::size_t i = 0; i < byMouse.size(); ++i)
        EXPECT_TRUE(byMouse[i] == byKeyboard[i]) << "after press " << i;
    // Two games without a single hit could agree as well and would prove little.
    EXPECT_NE(byKeyboard.back().counters[1], "0") << "the game hit nothing";
}

TEST_F(KeyboardPlayTest, NoShotBeforeTheStartAndANewGameStartsTopLeft)
{
    const GameState before = captureState(*form);
    grid().moveTo(1012);
    EXPECT_FALSE(grid().pressCursor());
    EXPECT_TRUE(captureState(*form) == before);

    startGame();
    EXPECT_EQ(grid().cursor(), 0);
    press(700);
    // A mouse press takes the cursor along, which also gives the next start a position to reset.
    EXPECT_EQ(grid().cursor(), 700);
    ui::sendClick(*form->Button2);
    startGame(2);
    EXPECT_EQ(grid().cursor(), 0);
}

TEST_F(KeyboardPlayTest, CellsSayWhereTheyAreAndWhatBecameOfThem)
{
    EXPECT_EQ(grid().nameOf(0), "Zeile 1, Spalte 1");
    EXPECT_EQ(grid().nameOf(44), "Zeile 1, Spalte 45");
    // Indices count from 0 along the rows, names from 1: 1980 is 44 * 45, the first cell of the
    // last row.
    EXPECT_EQ(grid().nameOf(1980), "Zeile 45, Spalte 1");
    EXPECT_EQ(grid().nameOf(2024), "Zeile 45, Spalte 45");
    EXPECT_EQ(grid().count(), 2025);
    EXPECT_EQ(grid().rows(), 45);

    startGame();
    int ship = 0;
    // Both searches have no bound and rely on the started game having ships as well as water.
    while (FleetGrid[ship]->brushColor() == ui::clBlack)
        ++ship;
    int water = 0;
    while (FleetGrid[water]->brushColor() != ui::clBlack)
        ++water;
    EXPECT_EQ(grid().stateOf(ship), "nicht beschossen");
    press(ship);
    EXPECT_EQ(grid().stateOf(ship), "Treffer, letzter Schuss");
    press(water);
    EXPECT_EQ(grid().stateOf(ship), "Treffer");
    EXPECT_EQ(grid().stateOf(water), "Daneben, letzter Schuss");
    // Any other cell would do to take "letzter Schuss" away from the water cell. With no ship in
    // the top row water is 0, so this presses 2024.
    press(2024 - water);
    EXPECT_EQ(grid().stateOf(water), "Daneben");
}

} // namespace

/*
 * Tests the cursor that a ui::CellGrid keeps over the cells of a group box: how it steps, when it
 * tells its observer, which cell a point hits, and how keyboard and mouse presses reach a cell.
 * The fixture puts twelve cells, tagged 0 to 11 row by row, into a box and lets each record its
 * presses in one shared list. Keyboard tests call the grid directly, while mouse presses are sent
 * to the box that owns it.
 */
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"
#include "ui/shape.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Step = ui::CellGrid::Step;

// Four columns of three rows of 10 x 10 cells from 20, 20, each reporting
// its presses.
class CellGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Application::instance().setDesktop(&desktop);
        box = form.make<ui::GroupBox>(&form);
        std::vector<ui::Control*> cells;
        for (int k = 0; k < 12; ++k) {
            auto* cell = form.make<ui::Shape>(box);
            // k % 4 is the column and k / 4 the row: cell 6 is in column 2 of row 1 and starts at
            // 40, 30.
            cell->setBounds({ 20 + 10 * (k % 4), 20 + 10 * (k / 4), 10, 10 });
            cell->setTag(k);
            cell->onMouseDown = [this](ui::Control* sender, ui::MouseButton button, ui::ShiftState,
                                    int x, int y) {
                presses.push_back({ sender->tag(), button, x, y });
            };
            cells.push_back(cell);
        }
        box->setCellGrid(std::make_unique<ui::CellGrid>(*box, cells, 4));
        // The box owns the grid from here on; this pointer is only borrowed and is valid as long
        // as the box keeps that grid.
        grid = box->cellGrid();
    }
    void TearDown() override { ui::Application::instance().setDesktop(nullptr); }

    struct Press {
        int tag;
        ui::MouseButton button;
        int x, y;
        friend bool operator==(const Press&, const Press&) = default;
    };

    // Members are destroyed in reverse order, so the form and its controls go before the desktop.
    ui::HeadlessDesktop desktop;
    ui::Form form;
    ui::GroupBox* box = nullptr;
    ui::CellGrid* grid = nullptr;
    std::vector<Press> presses;
};

TEST_F(CellGridTest, StepsMoveOneCellAndStopAtTheEdges)
{
    struct Case {
        int from;
        Step step;
        int to;
    };
    // The rows are 0 to 3, 4 to 7 and 8 to 11. The cursor does not wrap at an edge: Left from 4
    // does not reach 3, and Right from 7 does not reach 8. RowStart and RowEnd stay within the
    // row, First and Last do not.
    const std::vector<Case> cases = {
        { 5, Step::Left, 4 },
        { 5, Step::Right, 6 },
        { 5, Step::Up, 1 },
        { 5, Step::Down, 9 },
        { 4, Step::Left, 4 },
        { 7, Step::Right, 7 },
        { 2, Step::Up, 2 },
        { 10, Step::Down, 10 },
        { 6, Step::RowStart, 4 },
        { 5, Step::RowEnd, 7 },
        { 6, Step::First, 0 },
        { 6, Step::Last, 11 },
        { 0, Step::First, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " step " << int(c.step));
        grid->moveTo(c.from);
        grid->step(c.step);
        EXPECT_EQ(grid->cursor(), c.to);
    }
}

TEST_F(CellGridTest, TheObserverHearsOfRealMovesOnly)
{
    struct Recorder : ui::CellGrid::Observer {
        std::vector<std::pair<int, int>> moves;
        void cursorMoved(int from, int to) override { moves.push_back({ from, to }); }
    } recorder;
    grid->setObserver(&recorder);
    // The cursor starts at 0 and goes to 1. Up in the top row and a move to the nonexistent cell
    // 99 leave it there and are not reported, so Last is seen as a move from 1 to 11.
    grid->step(Step::Right);
    grid->step(Step::Up);
    grid->moveTo(99);
    grid->step(Step::Last);
    EXPECT_EQ(recorder.moves, (std::vector<std::pair<int, int>> { { 0, 1 }, { 1, 11 } }));
    // The recorder is a local and is destroyed before the grid, which must not keep its address.
    grid->setObserver(nullptr);
}

TEST_F(CellGridTest, FindsTheCellAtAPoint)
{
    // A cell includes its left and top edges but not its right and bottom ones: x = 29 is still
    // column 0, x = 30 is column 1. For 45, 35 the column is 25 / 10 = 2 and the row 15 / 10 = 1,
    // which gives 1 * 4 + 2 = 6.
    const std::vector<std::pair<std::pair<int, int>, int>> cases = {
        { { 20, 20 }, 0 },
        { { 29, 29 }, 0 },
        { { 30, 20 }, 1 },
        { { 59, 49 }, 11 },
        { { 45, 35 }, 6 },
        { { 19, 25 }, -1 },
        { { 25, 19 }, -1 },
        { { 60, 25 }, -1 },
        { { 25, 50 }, -1 },
    };
    for (const auto& [at, index] : cases)
        EXPECT_EQ(grid->indexAt(at.first, at.second), index) << at.first << "," << at.second;
}

TEST_F(CellGridTest, AKeyboardPressIsALeftPressAtTheCellsCentre)
{
    grid->moveTo(6);
    EXPECT_TRUE(grid->pressCursor());
    // The handler gets coordinates from the cell's own corner, so the centre of a 10 x 10 cell is
    // 5, 5 wherever it lies in the box.
    EXPECT_EQ(presses, (std::vector<Press> { { 6, ui::MouseButton::Left, 5, 5 } }));

    // Where the mouse would reach nothing, neither does the keyboard.
    presses.clear();
    grid->cell(6).setEnabled(false);
    EXPECT_FALSE(grid->pressCursor());
    grid->cell(6).setEnabled(true);
    // Cell 6 is enabled again at this point, so the refusal comes from the box alone.
    box->setEnabled(false);
    EXPECT_FALSE(grid->pressCursor());
    EXPECT_TRUE(presses.empty());
}

TEST_F(CellGridTest, ALeftPressMovesTheCursorToThePressedCell)
{
    grid->cell(9).setEnabled(false);
    struct Case {
        ui::MouseButton button;
        int x, y;
        int cursor;
    };
    // The cases share one grid and build on each other. After the first one the cursor is on 6,
    // and it must stay there for the right and middle presses on cell 11 and for a left press at
    // 5, 5, outside the cells.
    const std::vector<Case> cases = {
        { ui::MouseButton::Left, 45, 35, 6 },
        { ui::MouseButton::Right, 55, 45, 6 },
        { ui::MouseButton::Middle, 55, 45, 6 },
        { ui::MouseButton::Left, 5, 5, 6 },
        // A shot cell takes no press, but the cursor goes there.
        { ui::MouseButton::Left, 35, 45, 9 },
        { ui::MouseButton::Left, 55, 45, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ui::sendMouseDown(*box, c.button, ui::ShiftNone, c.x, c.y);
        EXPECT_EQ(grid->cursor(), c.cursor);
    }
    // A disabled board takes nothing, the cursor included.
    box->setEnabled(false);
    // The point is in cell 0, but the cursor stays on 11, where the last case left it.
    ui::sendMouseDown(*box, ui::MouseButton::Left, ui::ShiftNone, 25, 25);
    EXPECT_EQ(grid->cursor(), 11);
}

} // namespace

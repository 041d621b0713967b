#include "app/form1.h"
#include "board/cell_index.h"
#include "runtime/random.h"
#include "tests/support/game_fixture.h"
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A started game on a headless window, played from the keyboard.
struct KeyboardGame {
    ui::HeadlessDesktop desktop;
    std::unique_ptr<TForm1> form;

    KeyboardGame()
    {
        resetModuleState();
        ui::Application::instance().setDesktop(&desktop);
        form = std::make_unique<TForm1>();
        restart(1);
    }
    ~KeyboardGame() { ui::Application::instance().setDesktop(nullptr); }

    ui::CellGrid& grid() { return *form->GroupBox3->cellGrid(); }

    void restart(std::uint64_t seed)
    {
        ui::sendClick(*form->Button2);
        runtime::random::setClockForTesting([seed] { return seed; });
        ui::sendClick(*form->Button1);
        runtime::random::setClockForTesting({});
    }
};

// The key that takes the cursor on along the rows: Right, and at the end
// of a row Home and Down.
void stepOn(ui::CellGrid& grid)
{
    if (grid.columnOf(grid.cursor()) < grid.columns() - 1) {
        grid.step(ui::CellGrid::Step::Right);
        return;
    }
    grid.step(ui::CellGrid::Step::RowStart);
    grid.step(ui::CellGrid::Step::Down);
}

// One move of the cursor by a key.
void BM_CursorMove(benchmark::State& state)
{
    KeyboardGame game;
    ui::CellGrid& grid = game.grid();
    for (auto _ : state) {
        grid.step(grid.columnOf(grid.cursor()) < grid.columns() - 1 ? ui::CellGrid::Step::Right
                                                                    : ui::CellGrid::Step::RowStart);
    }
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One shot from the keyboard: on to the next cell and Space, over whole
// games.
void BM_KeyboardShot(benchmark::State& state)
{
    KeyboardGame game;
    ui::CellGrid& grid = game.grid();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        stepOn(grid);
        grid.pressCursor();
        if (grid.cursor() == grid.count() - 1) {
            state.PauseTiming();
            game.restart(++seed);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_KeyboardShot)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

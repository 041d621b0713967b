/*
 * Times play through simulated mouse presses on a headless window, once per shot and once per
 * whole game. Both benchmarks restart the game from a numbered seed and then walk the shuffled
 * cell order, so a run can be repeated exactly.
 */
#include "app/form1.h"
#include "board/cell_index.h"
#include "runtime/random.h"
#include "tests/support/game_fixture.h"
#include "ui/application.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// A started game on a headless window, and the cells in a shuffled order.
struct Game {
    ui::HeadlessDesktop desktop;
    std::unique_ptr<TForm1> form;
    std::vector<int> order;

    Game()
    {
        resetModuleState();
        ui::Application::instance().setDesktop(&desktop);
        form = std::make_unique<TForm1>();
        order.resize(board::kCellCount);
        std::iota(order.begin(), order.end(), 0);
    }
    ~Game() { ui::Application::instance().setDesktop(nullptr); }

    void restart(std::uint64_t seed)
    {
        ui::sendClick(*form->Button2);
        // The clock is fixed just for the start, so the seed alone decides the fleet.
        runtime::random::setClockForTesting([seed] { return seed; });
        ui::sendClick(*form->Button1);
        runtime::random::setClockForTesting({});
        runtime::random::seed(seed + 1);
        // Swapping keeps the order a permutation, so each cell is shot once per game. It goes on
        // from the previous game's order.
        for (int i = board::kCellCount - 1; i > 0; --i)
            std::swap(order[i], order[runtime::random::below(i + 1)]);
    }

    void shoot(int k)
    {
        // A cell is 15 pixels wide, so an offset of 7 hits its middle.
        ui::sendMouseDown(*form->GroupBox3, ui::MouseButton::Left, ui::ShiftNone,
            board::cellLeft(k) + 7, board::cellTop(k) + 7);
    }
};

// One shot with its settling and the sunk-ship scan, over whole games.
void BM_Shot(benchmark::State& state)
{
    Game game;
    std::uint64_t seed = 1;
    game.restart(seed);
    int next = 0;
    for (auto _ : state) {
        game.shoot(game.order[next++]);
        // After the last cell the index would leave the order; the restart is kept out of the
        // timing.
        if (next == board::kCellCount) {
            state.PauseTiming();
            game.restart(++seed);
            next = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Shot)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole game: start, then all 2,025 cells shot.
void BM_WholeGame(benchmark::State& state)
{
    Game game;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        // Here the reset, the start and the shuffle are timed too.
        game.restart(++seed);
        for (int k : game.order)
            game.shoot(k);
    }
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

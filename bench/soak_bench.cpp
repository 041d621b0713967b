/*
 * Plays complete games through a real form on a headless desktop and reports resident memory
 * before and after the measured run. One lambda drives each game by simulated clicks and scripted
 * dialog answers, so the form, the desktop and the save file are shared by all games. Warm-up
 * games run before the first memory reading, and the counters are filled once the timed loop has
 * ended.
 */
#include "app/form1.h"
#include "board/cell_index.h"
#include "runtime/random.h"
#include "tests/support/game_fixture.h"
#include "ui/application.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        // Skips the rest of the line so the next read lands on a key, not on a value.
        status.ignore(4096, '\n');
    }
    return -1;
}

// Many whole games in one process: start, every cell shot, save, open,
// reset. Resident memory must stay flat from the first games to the last.
void BM_Soak(benchmark::State& state)
{
    ui::HeadlessDesktop desktop;
    ui::Application::instance().setDesktop(&desktop);
    resetModuleState();
    auto form = std::make_unique<TForm1>();
    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("tovrandel-soak-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "spiel.txt").string();

    std::uint64_t seed = 0;
    auto game = [&] {
        // The init capture fixes one clock value per game: warm-up uses 1 to 20, the 500 timed
        // games 21 to 520.
        runtime::random::setClockForTesting([s = ++seed] { return s; });
        ui::sendClick(*form->Button1);
        // Adding 7 hits the middle pixel of a 15-pixel cell; cell 0 is pressed at 37, 37.
        for (int k = 0; k < board::kCellCount; ++k)
            ui::sendMouseDown(*form->GroupBox3, ui::MouseButton::Left, ui::ShiftNone,
                board::cellLeft(k) + 7, board::cellTop(k) + 7);
        desktop.fileAnswers.push_back(file);
        desktop.confirmAnswers.push_back(true);
        ui::sendClick(*form->Speichernunter1);
        desktop.fileAnswers.push_back(file);
        ui::sendClick(*form->ffnen1);
        ui::sendClick(*form->Button2);
    };

    for (int i = 0; i < 20; ++i)
        game(); // let allocators settle before the first reading
    const long startKiB = residentKiB();
    for (auto _ : state)
        game();
    const long endKiB = residentKiB();

    state.counters["rss_start_KiB"] = double(startKiB);
    state.counters["rss_end_KiB"] = double(endKiB);
    state.counters["rss_growth_KiB"] = double(endKiB - startKiB);
    state.counters["errors"] = double(desktop.errors.size());
    // The form is destroyed while the desktop is still installed, and the desktop is detached
    // before this local object dies.
    runtime::random::setClockForTesting({});
    form.reset();
    ui::Application::instance().setDesktop(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Soak)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace

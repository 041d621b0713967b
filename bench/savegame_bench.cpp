#include "app/form1.h"
#include "app/module_state.h"
#include "board/cell_index.h"
#include "runtime/random.h"
#include "savegame/reader.h"
#include "savegame/writer.h"
#include "tests/support/game_fixture.h"
#include "ui/application.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/realise.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A game in full swing: started, then every third cell shot, so both grids
// hold every kind of word.
struct SavedGame {
    ui::HeadlessDesktop desktop;
    std::unique_ptr<TForm1> form;

    SavedGame()
    {
        resetModuleState();
        ui::Application::instance().setDesktop(&desktop);
        form = std::make_unique<TForm1>();
        runtime::random::setClockForTesting([] { return std::uint64_t(3); });
        ui::sendClick(*form->Button1);
        runtime::random::setClockForTesting({});
        for (int k = 0; k < board::kCellCount; k += 3)
            ui::sendMouseDown(*form->GroupBox3, ui::MouseButton::Left, ui::ShiftNone,
                board::cellLeft(k) + 7, board::cellTop(k) + 7);
    }
    ~SavedGame() { ui::Application::instance().setDesktop(nullptr); }
};

// The writer's 4,064 lines into the line buffer and the reader restoring
// the game from them.
void BM_WriteAndReadInMemory(benchmark::State& state)
{
    SavedGame game;
    for (auto _ : state) {
        game.form->Memo2->clear();
        savegame::writeGame(*game.form, *game.form->Memo2);
        benchmark::DoNotOptimize(savegame::readGame(*game.form, *game.form->Memo2));
    }
}
BENCHMARK(BM_WriteAndReadInMemory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// "Speichern" to the remembered file and "Öffnen..." of it, as the player
// gives them, through a file in a temporary folder. The file is either
// replaced, as any file of one name is, or, given a second name, written
// over in place.
void BM_SaveAndOpenFile(benchmark::State& state, bool inPlace)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tovrandel-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    SavedGame game;
    CurrentFileName = (dir / "spiel.txt").string();
    ui::sendClick(*game.form->Speichern1);
    if (inPlace)
        fs::create_hard_link(CurrentFileName, dir / "zweiter-name.txt");
    // Held open, so the first file's inode stays its own: replaced, it has
    // no name left; written in place, it keeps both.
    const int first = ::open(CurrentFileName.c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        ui::sendClick(*game.form->Speichern1);
        game.desktop.fileAnswers.push_back(CurrentFileName);
        ui::sendClick(*game.form->ffnen1);
    }
    struct stat st { };
    ::fstat(first, &st);
    ::close(first);
    if (!game.desktop.errors.empty())
        state.SkipWithError(game.desktop.errors.front().c_str());
    else if (st.st_nlink != (inPlace ? 2u : 0u))
        state.SkipWithError("the file was not written the way measured");
    fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_SaveAndOpenFile, replace, false)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SaveAndOpenFile, in_place, true)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// "Speichern" alone, to the remembered file: the time the player waits for
// a save, replaced or written in place.
void BM_SaveFile(benchmark::State& state, bool inPlace)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tovrandel-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    SavedGame game;
    CurrentFileName = (dir / "spiel.txt").string();
    ui::sendClick(*game.form->Speichern1);
    if (inPlace)
        fs::create_hard_link(CurrentFileName, dir / "zweiter-name.txt");
    for (auto _ : state)
        ui::sendClick(*game.form->Speichern1);
    if (!game.desktop.errors.empty())
        state.SkipWithError(game.desktop.errors.front().c_str());
    else if (fs::hard_link_count(CurrentFileName) != (inPlace ? 2u : 1u))
        state.SkipWithError("the file was not written the way measured");
    fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_SaveFile, replace, false)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_SaveFile, in_place, true)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A press on the board while a counter holds a 16 MB line, as a file may
// give it, until the error box is on the offscreen screen: the box shows
// the line's start only. The text is set as opening such a file sets it.
void BM_PressToBoxWithALongCounter(benchmark::State& state)
{
    // Qt's one application object, made by whichever benchmark needs it
    // first and never taken down.
    if (!QApplication::instance())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tovrandel_bench";
    static char* argv[] = { name, nullptr };
    static ui::qt::QtDesktop desktop(argc, argv);
    resetModuleState();
    ui::Application::instance().setDesktop(&desktop);
    auto form = std::make_unique<TForm1>();
    QWidget* window = ui::qt::realise(*form);
    window->show();
    ui::sendClick(*form->Button1);
    form->Edit1->setText(std::string(16'000'000, '7'));
    QCoreApplication::processEvents();
    using Clock = std::chrono::steady_clock;
    bool shown = false;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point boxUp = start;
        shown = false;
        // Runs once the box's own event loop has started, that is once it
        // is shown.
        QTimer::singleShot(0, [&] {
            boxUp = Clock::now();
            if (QWidget* box = QApplication::activeModalWidget()) {
                shown = true;
                box->close();
            }
        });
        ui::sendMouseDown(*form->GroupBox3, ui::MouseButton::Left, ui::ShiftNone,
            board::cellLeft(1000) + 7, board::cellTop(1000) + 7);
        QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(boxUp - start).count());
    }
    state.counters["budget_ms"] = 50;
    if (!shown)
        state.SkipWithError("no box came up");
    form.reset();
    QCoreApplication::processEvents();
    ui::Application::instance().setDesktop(nullptr);
}
BENCHMARK(BM_PressToBoxWithALongCounter)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

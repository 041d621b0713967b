#include "app/form1.h"
#include "runtime/random.h"
#include "tests/support/game_fixture.h"
#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/input.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/realise.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The Qt desktop on the offscreen screen, made once for the whole run; Qt
// allows one application object, and it is never taken down. The screen is
// large enough for the window at the layout's size: the offscreen default
// of 800 x 600 would show it zoomed out.
ui::qt::QtDesktop& offscreenDesktop()
{
    static ui::qt::QtDesktop* desktop = [] {
        static QTemporaryDir folder;
        const QString config = folder.path() + QStringLiteral("/offscreen.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1920,
                "height": 1200, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
        static int argc = 1;
        static char name[] = "tovrandel_bench";
        static char* argv[] = { name, nullptr };
        return new ui::qt::QtDesktop(argc, argv);
    }();
    return *desktop;
}

// A started game in a shown window whose board has the keyboard focus: a
// key goes the whole way to the pixels it changes.
struct ScreenGame {
    std::unique_ptr<TForm1> form;
    QWidget* window = nullptr;
    QWidget* board = nullptr;

    ScreenGame()
    {
        ui::qt::QtDesktop& desktop = offscreenDesktop();
        resetModuleState();
        ui::Application::instance().setDesktop(&desktop);
        form = std::make_unique<TForm1>();
        window = ui::qt::realise(*form);
        window->show();
        window->activateWindow();
        restart(1);
        board = ui::qt::widgetOf(*form->GroupBox3);
        board->setFocus(Qt::TabFocusReason);
        settle();
    }
    ~ScreenGame()
    {
        form.reset();
        settle();
        ui::Application::instance().setDesktop(nullptr);
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void restart(std::uint64_t seed)
    {
        ui::sendClick(*form->Button2);
        runtime::random::setClockForTesting([seed] { return seed; });
        ui::sendClick(*form->Button1);
        runtime::random::setClockForTesting({});
        settle();
    }

    // A key on the board, and what it repaints.
    void key(int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(board, &press);
        settle();
    }
};

// On screen, one arrow key: the cursor moves, its two cells are repainted.
void BM_CursorMoveOnScreen(benchmark::State& state)
{
    ScreenGame game;
    if (!game.board->hasFocus()) {
        state.SkipWithError("the board did not get the focus");
        return;
    }
    const ui::CellGrid& grid = *game.form->GroupBox3->cellGrid();
    for (auto _ : state)
        game.key(grid.columnOf(grid.cursor()) < grid.columns() - 1 ? Qt::Key_Right : Qt::Key_Home);
}
BENCHMARK(BM_CursorMoveOnScreen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// On screen, one keyboard shot: a move on and Space, with everything the
// shot repaints.
void BM_KeyboardShotOnScreen(benchmark::State& state)
{
    ScreenGame game;
    const ui::CellGrid& grid = *game.form->GroupBox3->cellGrid();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        if (grid.columnOf(grid.cursor()) < grid.columns() - 1) {
            game.key(Qt::Key_Right);
        } else {
            game.key(Qt::Key_Home);
            game.key(Qt::Key_Down);
        }
        game.key(Qt::Key_Space);
        if (grid.cursor() == grid.count() - 1) {
            state.PauseTiming();
            game.restart(++seed);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_KeyboardShotOnScreen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

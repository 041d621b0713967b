// Arbitrary bytes as a saved game, opened through "Öffnen..." on a headless
// window: the game must never crash, hang or grow without bound; an accepted
// file leaves a playable board, a refused one leaves everything as it was.
// One window serves every input: each starts from the same game in progress,
// put back after an accepted file, so any finding replays on its own.
#include "app/form1.h"
#include "app/module_state.h"
#include "board/cell_index.h"
#include "board/colors.h"
#include "runtime/random.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "ui/application.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Session {
    ui::HeadlessDesktop desktop;
    std::unique_ptr<TForm1> form;
    int fd = -1;
    std::string path;
    testing_support::GameState start;

    Session()
    {
        resetModuleState();
        ui::Application::instance().setDesktop(&desktop);
        form = std::make_unique<TForm1>();
        // A started game with a few shots, so a refused file has something
        // to leave alone: counters, shot cells and the latest shot.
        runtime::random::setClockForTesting([] { return std::uint64_t(1); });
        ui::sendClick(*form->Button1);
        for (int k : { 0, 46, 1012, 2024 })
            ui::sendMouseDown(*form->GroupBox3, ui::MouseButton::Left, ui::ShiftNone,
                board::cellLeft(k) + 7, board::cellTop(k) + 7);
        start = testing_support::captureState(*form);
        // The file lives in memory; its path is the same for every input.
        fd = memfd_create("savegame", 0);
        if (fd < 0)
            std::abort();
        path = "/proc/self/fd/" + std::to_string(fd);
    }
};

template <std::size_t N> bool inVocabulary(ui::Color c, const std::array<ui::Color, N>& colors)
{
    return std::find(colors.begin(), colors.end(), c) != colors.end();
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Session s;
    if (pwrite(s.fd, data, size, 0) != ssize_t(size) || ftruncate(s.fd, off_t(size)) != 0)
        std::abort();

    s.desktop.fileAnswers.push_back(s.path);
    ui::sendClick(*s.form->ffnen1);
    // The desktop records each dialog for tests to read; kept across inputs,
    // the record would grow and make libFuzzer check every run for leaks.
    s.desktop.fileDialogs.clear();
    s.desktop.boxes.clear();

    if (!s.desktop.errors.empty())
        fail("opening showed an error");
    // The hidden buffer keeps its lines until the next open, as in the game,
    // which then reads over them in place. Only a line longer than any before
    // at its place allocates, and libFuzzer's second run of such an input to
    // rule out a leak allocates nothing.
    if (CurrentFileName != s.path) {
        if (!testing_support::isInState(*s.form, s.start))
            fail("a refused file changed the game");
        return 0;
    }
    for (int k = 0; k < board::kCellCount; ++k) {
        const ui::Color p = PlayerGrid[k]->brushColor();
        if (PlayerGrid[k]->enabled() != (p == ui::clHighlight))
            fail("a cell is enabled but not unshot, or the other way round");
        if (!inVocabulary(p, board::kPlayerColors))
            fail("a player cell outside its colours");
        if (!inVocabulary(FleetGrid[k]->brushColor(), board::kFleetColors))
            fail("a fleet cell outside its colours");
        if (FleetGrid[k]->visible() || FleetGrid[k]->enabled())
            fail("a fleet cell became visible or enabled");
    }
    testing_support::restoreState(*s.form, s.start);
    return 0;
}

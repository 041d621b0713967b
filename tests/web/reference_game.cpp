// What the Linux build writes for a game, for the browser's tests to compare
// their files with, byte for byte:
//
//   reference_game make FILE              a game (the clock fixed) with a few
//                                         shots, saved to FILE
//   reference_game continue IN OUT K...   IN opened, cells K shot, saved to OUT
#include "app/desktop_texts.h"
#include "app/form1.h"
#include "app/module_state.h"
#include "board/cell_index.h"
#include "runtime/random.h"
#include "ui/application.h"
#include "ui/headless_desktop.h"
#include "ui/input.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

bool shoot(TForm1& form, int k)
{
    return ui::sendMouseDown(*form.GroupBox3, ui::MouseButton::Left, ui::ShiftNone,
        board::cellLeft(k) + 7, board::cellTop(k) + 7);
}

int usage()
{
    std::fputs("usage: reference_game make FILE | continue IN OUT CELL...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string mode = argv[1];
    ui::HeadlessDesktop desktop;
    desktop.confirmAnswers = { true, true };
    ui::Application& app = ui::Application::instance();
    app.setTexts(germanDesktopTexts());
    app.setDesktop(&desktop);
    resetModuleState();
    auto form = std::make_unique<TForm1>();
    app.setMainForm(form.get());
    if (mode == "make" && argc == 3) {
        runtime::random::setClockForTesting([] { return std::uint64_t(7); });
        ui::sendClick(*form->Button1);
        for (int k : { 0, 1012, 2024 })
            shoot(*form, k);
        desktop.fileAnswers.push_back(argv[2]);
        ui::sendClick(*form->Speichernunter1);
    } else if (mode == "continue" && argc >= 4) {
        desktop.fileAnswers.push_back(argv[2]);
        ui::sendClick(*form->ffnen1);
        for (int i = 4; i < argc; ++i)
            if (!shoot(*form, std::atoi(argv[i])))
                std::fprintf(stderr, "cell %s took no shot\n", argv[i]);
        desktop.fileAnswers.push_back(argv[3]);
        ui::sendClick(*form->Speichernunter1);
    } else {
        return usage();
    }

    const bool ok = desktop.errors.empty();
    for (const std::string& e : desktop.errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    app.setMainForm(nullptr);
    form.reset();
    app.setDesktop(nullptr);
    return ok ? 0 : 1;
}

/*
 * Puts the game's window on a headless desktop before each test, drives it with simulated mouse
 * input and takes it down again. Module state and the single application object are reset at both
 * ends, so a test does not start from what the previous one left.
 */
#include "tests/support/game_fixture.h"

#include "app/desktop_texts.h"
#include "app/module_state.h"
#include "runtime/random.h"
#include "ui/application.h"
#include "ui/input.h"

namespace testing_support {

void GameFixture::SetUp()
{
    resetModuleState();
    ui::Application& app = ui::Application::instance();
    app.resetForTesting();
    // The program's own texts, as its entry hands them over.
    app.setTexts(germanDesktopTexts());
    app.setDesktop(&desktop);
    form = std::make_unique<TForm1>();
    app.setMainForm(form.get());
}

void GameFixture::TearDown()
{
    ui::Application& app = ui::Application::instance();
    // The window is destroyed before the application is reset and its desktop pointer cleared.
    form.reset();
    app.resetForTesting();
    app.setDesktop(nullptr);
    runtime::random::setClockForTesting({});
    resetModuleState();
}

void GameFixture::startGame(std::uint64_t clock)
{
    // Set before the click, because the click starts the game.
    runtime::random::setClockForTesting([clock] { return clock; });
    ui::sendClick(*form->Button1);
}

bool GameFixture::press(int k, ui::MouseButton button)
{
    return ui::sendMouseDown(
        *form->GroupBox3, button, ui::ShiftNone, board::cellLeft(k) + 7, board::cellTop(k) + 7);
}

} // namespace testing_support

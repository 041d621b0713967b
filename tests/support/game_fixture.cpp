#include "tests/support/game_fixture.h"

#include "board/grids.h"
#include "fleet/ship_afloat.h"
#include "play/last_shot.h"
#include "savegame/current_file_name.h"
#include "ui/application.h"
#include "ui/input.h"
#include "ui/random.h"

namespace testing_support {

void resetModuleState()
{
    PlayerGrid.fill(nullptr);
    FleetGrid.fill(nullptr);
    ColumnLabels.fill(nullptr);
    RowLabels.fill(nullptr);
    ShipAfloat.fill(0);
    LastShot = 0;
    FleetShot = 0;
    CurrentFileName.clear();
}

void GameFixture::SetUp()
{
    resetModuleState();
    ui::Application& app = ui::Application::instance();
    app.resetForTesting();
    app.setDesktop(&desktop);
    form = std::make_unique<TForm1>();
    app.setMainForm(form.get());
}

void GameFixture::TearDown()
{
    ui::Application& app = ui::Application::instance();
    form.reset();
    app.resetForTesting();
    app.setDesktop(nullptr);
    ui::random::setClockForTesting({});
    resetModuleState();
}

void GameFixture::startGame(std::uint64_t clock)
{
    ui::random::setClockForTesting([clock] { return clock; });
    ui::sendClick(*form->Button1);
}

bool GameFixture::press(int k, ui::MouseButton button)
{
    return ui::sendMouseDown(
        *form->GroupBox3, button, ui::ShiftNone, board::cellLeft(k) + 7, board::cellTop(k) + 7);
}

} // namespace testing_support

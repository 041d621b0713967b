#include "tests/support/game_state.h"

#include "app/module_state.h"

namespace testing_support {

GameState captureState(const TForm1& form)
{
    GameState s;
    for (int k = 0; k < board::kCellCount; ++k) {
        s.player[k] = PlayerGrid[k]->brushColor();
        s.playerEnabled[k] = PlayerGrid[k]->enabled();
        s.fleet[k] = FleetGrid[k]->brushColor();
    }
    s.counters = { form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.Edit4->text(),
        form.Edit5->text(), form.Edit6->text() };
    s.labels = { form.Label1->visible(), form.Label2->visible(), form.Label3->visible(),
        form.Label4->visible(), form.Label5->visible() };
    s.button1 = form.Button1->enabled();
    s.starten1 = form.Starten1->enabled();
    s.board = form.GroupBox3->enabled();
    s.afloat = ShipAfloat;
    s.lastShot = LastShot;
    s.fleetShot = FleetShot;
    s.fileName = CurrentFileName;
    return s;
}

} // namespace testing_support

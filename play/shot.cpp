#include "app/form1.h"
#include "app/module_state.h"
#include "play/counter.h"
#include "play/fleet_census.h"
#include "play/sunk_ships.h"

namespace {

bool isLatestShotColor(ui::Color c)
{
    return c == ui::clGreen || c == ui::clMaroon;
}

} // namespace

// A left press on an unshot cell. A shot is all or nothing: every counter it
// will update is converted first, so a counter that holds no number (from a
// hand-edited saved game) stops the shot before anything changed.
void TForm1::shape_MouseDown(ui::Control* Sender, ui::MouseButton Button, ui::ShiftState, int, int)
{
    if (Button != ui::MouseButton::Left)
        return;
    auto* pressed = static_cast<ui::Shape*>(Sender);
    const int k = pressed->tag();

    // What the shot will do, worked out before it does any of it.
    const bool settles = isLatestShotColor(PlayerGrid[LastShot]->brushColor());
    const bool settlesHit = settles && FleetGrid[FleetShot]->brushColor() == ui::clGray;
    const int settledFleetCell = settlesHit ? FleetShot : -1;
    // Settling paints the previous shot's cells, which the hit test reads.
    const bool pressedUnshot
        = !(settles && LastShot == k) && pressed->brushColor() == ui::clHighlight;
    const bool hit
        = pressedUnshot && settledFleetCell != k && FleetGrid[k]->brushColor() != ui::clBlack;
    const play::FleetCensus census = play::takeCensus(settledFleetCell, hit ? k : -1);
    const int sinking = play::countNewlySunk(census);

    if (hit)
        play::checkCounterTakes(*Edit2, *StaticText2, 1);
    else
        play::checkCounterTakes(*Edit3, *StaticText3, 1);
    play::checkCounterTakes(*Edit1, *StaticText6, 1);
    play::checkCounterTakes(*Edit6, *StaticText7, -1);
    if (sinking > 0) {
        play::checkCounterTakes(*Edit4, *StaticText4, sinking);
        play::checkCounterTakes(*Edit5, *StaticText5, -sinking);
    }

    Label5->hide();
    if (Edit5->text() == "0")
        Label3->show();

    if (settles) {
        if (settlesHit) {
            PlayerGrid[LastShot]->setBrushColor(ui::clWindowFrame);
            PlayerGrid[LastShot]->setEnabled(false);
            FleetGrid[FleetShot]->setBrushColor(ui::clBlack);
        } else {
            PlayerGrid[LastShot]->setBrushColor(ui::clBlack);
            PlayerGrid[LastShot]->setEnabled(false);
        }
    }

    FleetShot = k;

    if (hit) {
        pressed->setBrushColor(ui::clGreen);
        pressed->setEnabled(false);
        Label1->show();
        Label2->hide();
        play::addToCounter(*Edit2, 1);
        FleetGrid[FleetShot]->setBrushColor(ui::clGray);
    } else {
        pressed->setBrushColor(ui::clMaroon);
        pressed->setEnabled(false);
        Label2->show();
        Label1->hide();
        play::addToCounter(*Edit3, 1);
    }
    play::addToCounter(*Edit1, 1);
    play::addToCounter(*Edit6, -1);

    LastShot = k;

    play::reportSunkShips(*this, census);
}

/*
 * Takes a snapshot of a game, compares the game with it and puts it back. The state is split
 * between the form's controls and module globals such as PlayerGrid, ShipAfloat and
 * CurrentFileName, so the form passed in must be the one whose cells the two grids point at. The
 * three functions cover the same values: a field added to GameState has to be handled in each of
 * them, or a restored game would differ unnoticed.
 */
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

bool isInState(const TForm1& form, const GameState& s)
{
    for (int k = 0; k < board::kCellCount; ++k)
        if (PlayerGrid[k]->brushColor() != s.player[k]
            || PlayerGrid[k]->enabled() != s.playerEnabled[k]
            || FleetGrid[k]->brushColor() != s.fleet[k])
            return false;
    // Taking addresses avoids copying six strings for each comparison. It relies on text()
    // returning a reference; with a value returned this would not compile.
    const std::array<const std::string*, 6> counters = { &form.Edit1->text(), &form.Edit2->text(),
        &form.Edit3->text(), &form.Edit4->text(), &form.Edit5->text(), &form.Edit6->text() };
    for (std::size_t i = 0; i < counters.size(); ++i)
        if (*counters[i] != s.counters[i])
            return false;
    const std::array<bool, 5> labels = { form.Label1->visible(), form.Label2->visible(),
        form.Label3->visible(), form.Label4->visible(), form.Label5->visible() };
    return labels == s.labels && form.Button1->enabled() == s.button1
        && form.Starten1->enabled() == s.starten1 && form.GroupBox3->enabled() == s.board
        && ShipAfloat == s.afloat && LastShot == s.lastShot && FleetShot == s.fleetShot
        && CurrentFileName == s.fileName;
}

void restoreState(TForm1& form, const GameState& s)
{
    for (int k = 0; k < board::kCellCount; ++k) {
        PlayerGrid[k]->setBrushColor(s.player[k]);
        PlayerGrid[k]->setEnabled(s.playerEnabled[k]);
        FleetGrid[k]->setBrushColor(s.fleet[k]);
    }
    // The order must match the one in captureState: counters[0] came from Edit1, so edits[0] has
    // to be Edit1 too. The labels below follow the same rule.
    ui::Edit* const edits[]
        = { form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5, form.Edit6 };
    for (std::size_t i = 0; i < s.counters.size(); ++i)
        edits[i]->setText(s.counters[i]);
    ui::Label* const labels[] = { form.Label1, form.Label2, form.Label3, form.Label4, form.Label5 };
    for (std::size_t i = 0; i < s.labels.size(); ++i)
        labels[i]->setVisible(s.labels[i]);
    form.Button1->setEnabled(s.button1);
    form.Starten1->setEnabled(s.starten1);
    form.GroupBox3->setEnabled(s.board);
    // These last four are globals rather than properties of a control, so they are assigned
    // directly and no setter runs.
    ShipAfloat = s.afloat;
    LastShot = s.lastShot;
    FleetShot = s.fleetShot;
    CurrentFileName = s.fileName;
}

} // namespace testing_support

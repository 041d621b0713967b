#include "app/counter_start.h"
#include "app/form1.h"
#include "app/module_state.h"

// "Spiel zurücksetzen": back to the state right after start-up. Ship flags and
// the last-shot cells are left alone; the next start and the next shot do not
// depend on them.
void TForm1::Button2Click(ui::Control*)
{
    Edit1->setText(app::kNothingCounted);
    Edit2->setText(app::kNothingCounted);
    Edit3->setText(app::kNothingCounted);
    Edit4->setText(app::kNothingCounted);
    Edit5->setText(app::shipsMissingAtStart());
    Edit6->setText(app::cellsLeftAtStart());

    GroupBox3->setEnabled(false);

    Button1->setEnabled(true);
    Starten1->setEnabled(true);

    Label4->show();
    Label1->hide();
    Label2->hide();
    Label3->hide();
    Label5->hide();

    for (int k = 0; k < board::kCellCount; ++k) {
        PlayerGrid[k]->setBrushColor(ui::clHighlight);
        FleetGrid[k]->setBrushColor(ui::clBlack);
        PlayerGrid[k]->setEnabled(true);
    }

    Memo2->clear();

    CurrentFileName.clear();
}

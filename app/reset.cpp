#include "app/form1.h"
#include "app/module_state.h"

// "Spiel zurücksetzen": back to the state right after start-up. Ship flags and
// the last-shot cells are left alone; the next start and the next shot do not
// depend on them.
void TForm1::Button2Click(ui::Control*)
{
    Edit1->setText("0");
    Edit2->setText("0");
    Edit3->setText("0");
    Edit4->setText("0");
    Edit5->setText("10");
    Edit6->setText("2025");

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

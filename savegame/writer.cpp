#include "savegame/writer.h"

#include "app/form1.h"
#include "app/module_state.h"
#include "savegame/file_format.h"

namespace savegame {

void writeGame(const TForm1& form, ui::Memo& buffer)
{
    buffer.add(std::string(kHeader));

    for (const ui::Edit* counter :
        { form.Edit2, form.Edit3, form.Edit1, form.Edit6, form.Edit4, form.Edit5 })
        buffer.add(counter->text());

    // The start button is stored the other way round: "1" once a game has
    // been started.
    for (const bool flag : { form.Label3->visible(), form.Label4->visible(), form.Label5->visible(),
             form.Label1->visible(), form.Label2->visible(), !form.Button1->enabled(),
             form.GroupBox3->enabled() })
        buffer.add(flag ? "1" : "0");

    for (int k = 0; k < board::kCellCount; ++k) {
        buffer.add(std::string(playerWord(PlayerGrid[k]->brushColor())));
        buffer.add(std::string(fleetWord(FleetGrid[k]->brushColor())));
    }
}

} // namespace savegame

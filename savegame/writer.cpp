/*
 * Lays the running game out as the lines of a saved game, in the order in which the reader takes
 * them back.
 */
#include "savegame/writer.h"

#include "app/form1.h"
#include "app/module_state.h"
#include "savegame/file_format.h"
#include "savegame/state_lines.h"

namespace savegame {

void writeGame(const TForm1& form, ui::Memo& buffer)
{
    buffer.add(std::string(kHeader));

    for (ui::Edit* TForm1::*counter : kCounterLines)
        buffer.add((form.*counter)->text());
    for (const FlagLine& flag : kFlagLines)
        buffer.add(flag.get(form) ? "1" : "0");

    for (int k = 0; k < board::kCellCount; ++k) {
        buffer.add(std::string(playerWord(PlayerGrid[k]->brushColor())));
        buffer.add(std::string(fleetWord(FleetGrid[k]->brushColor())));
    }
}

} // namespace savegame

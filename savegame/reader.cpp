#include "savegame/reader.h"

#include "app/form1.h"
#include "app/module_state.h"
#include "fleet/afloat_colors.h"
#include "savegame/file_format.h"
#include "savegame/state_lines.h"

#include <string>
#include <vector>

namespace savegame {
namespace {

bool isComplete(const ui::Memo& buffer)
{
    const std::vector<std::string>& lines = buffer.lines();
    if (lines.size() < kLineCount || lines[0] != kHeader)
        return false;
    for (std::size_t i = 0; i < kLineCount; ++i)
        if (lines[i].empty())
            return false;
    return true;
}

bool isSet(const std::string& flagLine)
{
    return flagLine == "1";
}

void markAfloat(ui::Color c)
{
    if (const int slot = fleet::afloatSlotOf(c); slot >= 0)
        ShipAfloat[std::size_t(slot)] = 1;
}

// Player words and fleet words each fill their own grid in their order of
// appearance; any other line is skipped. Words past the last cell of their
// grid are ignored. The buffer is complete, so every line is there.
void readCells(const ui::Memo& buffer)
{
    const std::vector<std::string>& lines = buffer.lines();
    int p = 0;
    int f = 0;
    for (std::size_t i = kFirstCellLine; i < kLineCount; ++i) {
        const std::string& line = lines[i];
        if (const ColorWord* word = findPlayerWord(line)) {
            if (p == board::kCellCount)
                continue;
            PlayerGrid[p]->setBrushColor(word->color);
            // The latest shot; the next shot settles it as if never saved.
            if (word->color == ui::clGreen) {
                LastShot = p;
                FleetShot = p;
            } else if (word->color == ui::clMaroon) {
                LastShot = p;
            }
            ++p;
        } else if (const ColorWord* fleetWord = findFleetWord(line)) {
            if (f == board::kCellCount)
                continue;
            FleetGrid[f]->setBrushColor(fleetWord->color);
            markAfloat(fleetWord->color);
            ++f;
        }
    }
}

} // namespace

bool readGame(TForm1& form, const ui::Memo& buffer)
{
    if (!isComplete(buffer))
        return false;

    ShipAfloat.fill(0);

    for (std::size_t i = 0; i < kCounterLines.size(); ++i)
        (form.*kCounterLines[i])->setText(buffer.line(kFirstCounterLine + i));
    for (std::size_t i = 0; i < kFlagLines.size(); ++i)
        kFlagLines[i].set(form, isSet(buffer.line(kFirstFlagLine + i)));

    readCells(buffer);

    // Exactly the unshot cells take shots.
    for (ui::Shape* cell : PlayerGrid)
        cell->setEnabled(cell->brushColor() == ui::clHighlight);
    return true;
}

} // namespace savegame

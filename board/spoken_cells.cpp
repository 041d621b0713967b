/*
 * Puts a cell's place and its player colour into German words for screen readers.
 */
#include "board/spoken_cells.h"

#include "board/cell_index.h"
#include "board/colors.h"

#include <iterator>

namespace board {

std::string spokenCellName(int k)
{
    return "Zeile " + std::to_string(rowOf(k) + 1) + ", Spalte " + std::to_string(columnOf(k) + 1);
}

std::string spokenCellState(ui::Color playerColor)
{
    // In the order of the player vocabulary.
    static const char* const kStates[] = {
        "nicht beschossen",
        "Treffer, letzter Schuss",
        "Daneben, letzter Schuss",
        "Treffer",
        "Daneben",
    };
    // A colour added to kPlayerColors without a text here stops the build.
    static_assert(std::size(kStates) == kPlayerColors.size());
    for (std::size_t i = 0; i < kPlayerColors.size(); ++i)
        if (kPlayerColors[i] == playerColor)
            return kStates[i];
    // A colour outside the player vocabulary gives an empty text.
    return {};
}

} // namespace board

/*
 * Compares a shot's census with the ShipAfloat flags, first to count the sinkings for the counter
 * checks, then to report them once the shot is applied.
 */
#include "play/sunk_ships.h"

#include "app/form1.h"
#include "app/module_state.h"
#include "play/counter.h"

namespace play {

int countNewlySunk(const FleetCensus& census)
{
    int sunk = 0;
    for (std::size_t i = 0; i < ShipAfloat.size(); ++i)
        if (ShipAfloat[i] == 1 && !census.present[i])
            ++sunk;
    return sunk;
}

void reportSunkShips(TForm1& form, const FleetCensus& census)
{
    for (std::size_t i = 0; i < ShipAfloat.size(); ++i) {
        if (ShipAfloat[i] != 1)
            continue;
        // countNewlySunk reads the same flags, so it has to run before they are cleared here.
        ShipAfloat[i] = census.present[i] ? 1 : 0;
        if (ShipAfloat[i] == 0) {
            addToCounter(*form.Edit4, 1);
            addToCounter(*form.Edit5, -1);
            form.Label5->show();
        }
    }
}

} // namespace play

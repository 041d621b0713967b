#pragma once

#include "play/fleet_census.h"

class TForm1;

namespace play {

// How many ships still counted afloat have no cell left in their colour.
int countNewlySunk(const FleetCensus& census);

// The last step of every shot: each ship still counted afloat whose colour
// is gone is reported once, on the counters and with "Schiff versenkt!".
void reportSunkShips(TForm1& form, const FleetCensus& census);

} // namespace play

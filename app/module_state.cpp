// The window module's variables that cannot live in a control; zero or
// empty when the program starts.
#include "fleet/ship_afloat.h"
#include "play/last_shot.h"
#include "savegame/current_file_name.h"

std::array<int, 10> ShipAfloat {};
int LastShot = 0;
int FleetShot = 0;
std::string CurrentFileName;

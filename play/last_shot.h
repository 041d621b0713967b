#pragma once

// The previous shot's cell on the player grid, and the cell through which a
// shot reaches the fleet grid; after every shot both name the same cell.
extern int LastShot;
extern int FleetShot;

/*
 * Defines the state the handlers share beside the controls, and clears it in place so that a
 * further window can start afresh.
 */
#include "app/module_state.h"

std::array<ui::Shape*, board::kCellCount> PlayerGrid {};
std::array<ui::Label*, board::kSide> ColumnLabels {};
std::array<ui::Shape*, board::kCellCount> FleetGrid {};
std::array<ui::Label*, board::kSide> RowLabels {};
std::array<int, fleet::kShipCount> ShipAfloat {};
int LastShot = 0;
int FleetShot = 0;
std::string CurrentFileName;

void resetModuleState()
{
    // Only the pointers are dropped; the shapes are not deleted here.
    PlayerGrid.fill(nullptr);
    FleetGrid.fill(nullptr);
    ColumnLabels.fill(nullptr);
    RowLabels.fill(nullptr);
    ShipAfloat.fill(0);
    LastShot = 0;
    FleetShot = 0;
    CurrentFileName.clear();
}

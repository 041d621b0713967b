#include "app/form1.h"
#include "app/module_state.h"
#include "fleet/placement.h"
#include "fleet/ship_table.h"
#include "runtime/error.h"
#include "runtime/random.h"
#include "ui/cell_grid.h"

#include <array>

// "Spiel starten": into play, with a new fleet hidden on FleetGrid.
void TForm1::Button1Click(ui::Control*)
{
    runtime::random::randomize();

    // The fleet is planned on a copy first, with the same draws, so that a
    // board without room for it (a hand-edited saved game) is left exactly as
    // it was. Cells already coloured count as occupied; nothing is cleared.
    std::array<ui::Color, board::kCellCount> colors;
    for (int k = 0; k < board::kCellCount; ++k)
        colors[k] = FleetGrid[k]->brushColor();
    const auto plan = fleet::planFleet(colors);
    if (!plan)
        throw runtime::Error("Die Flotte passt nicht auf das Spielfeld");

    GroupBox3->setEnabled(true);
    // A new game's keyboard cursor starts at the top-left cell.
    GroupBox3->cellGrid()->moveTo(0);
    Label4->hide();
    ShipAfloat.fill(1);
    Button1->setEnabled(false);
    Starten1->setEnabled(false);

    for (std::size_t i = 0; i < fleet::kShipTable.size(); ++i) {
        const fleet::Ship& ship = fleet::kShipTable[i];
        const fleet::Placement& placed = (*plan)[i];
        for (int step : fleet::clearanceSet(ship.shipClass, placed.orientation).footprint())
            FleetGrid[placed.start + step]->setBrushColor(ship.color());
    }
}

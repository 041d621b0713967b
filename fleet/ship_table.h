#pragma once

#include "fleet/afloat_colors.h"
#include "ui/color.h"

#include <array>

namespace fleet {

enum class ShipClass { Submarine, Destroyer, Cruiser, Battleship };

inline constexpr std::array<ShipClass, 4> kShipClasses
    = { ShipClass::Submarine, ShipClass::Destroyer, ShipClass::Cruiser, ShipClass::Battleship };

// Every ship is two cells wide; the class decides its length.
constexpr int lengthOf(ShipClass c)
{
    return 4 + 2 * int(c);
}

struct Ship {
    ShipClass shipClass;
    ui::Color color; // the ship is known everywhere by this colour alone
    int afloatSlot; // its flag in ShipAfloat
};

// The fleet in placing order: the small ships first, the battleship last.
inline constexpr std::array<Ship, 10> kShipTable = { {
    { ShipClass::Submarine, ui::clYellow, 0 },
    { ShipClass::Submarine, ui::clFuchsia, 8 },
    { ShipClass::Submarine, ui::clPurple, 5 },
    { ShipClass::Submarine, ui::clRed, 4 },
    { ShipClass::Destroyer, ui::clNavy, 6 },
    { ShipClass::Destroyer, ui::clAqua, 9 },
    { ShipClass::Destroyer, ui::clBlue, 2 },
    { ShipClass::Cruiser, ui::clGreen, 1 },
    { ShipClass::Cruiser, ui::clLime, 7 },
    { ShipClass::Battleship, ui::clWhite, 3 },
} };

// The sinking checks find a ship by the colour behind its flag; both tables
// must agree.
constexpr bool slotsMatchColors()
{
    for (const Ship& ship : kShipTable) {
        if (kAfloatColors[ship.afloatSlot] != ship.color)
            return false;
    }
    return true;
}
static_assert(slotsMatchColors());

} // namespace fleet

#pragma once

#include "fleet/afloat_colors.h"
#include "ui/color.h"

#include <array>
#include <cstddef>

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
    int afloatSlot; // its flag in ShipAfloat, and with it its colour

    // The ship is known everywhere by this colour alone.
    constexpr ui::Color color() const { return kAfloatColors[std::size_t(afloatSlot)]; }
};

// The fleet in placing order: the small ships first, the battleship last.
inline constexpr std::array<Ship, kShipCount> kShipTable = { {
    { ShipClass::Submarine, 0 }, // yellow
    { ShipClass::Submarine, 8 }, // fuchsia
    { ShipClass::Submarine, 5 }, // purple
    { ShipClass::Submarine, 4 }, // red
    { ShipClass::Destroyer, 6 }, // navy
    { ShipClass::Destroyer, 9 }, // aqua
    { ShipClass::Destroyer, 2 }, // blue
    { ShipClass::Cruiser, 1 }, // green
    { ShipClass::Cruiser, 7 }, // lime
    { ShipClass::Battleship, 3 }, // white
} };

// Every flag, and so every colour, belongs to exactly one ship.
constexpr bool everySlotOnce()
{
    std::array<int, kShipCount> ships {};
    for (const Ship& ship : kShipTable) {
        if (ship.afloatSlot < 0 || std::size_t(ship.afloatSlot) >= kShipCount)
            return false;
        ++ships[std::size_t(ship.afloatSlot)];
    }
    for (int n : ships)
        if (n != 1)
            return false;
    return true;
}
static_assert(everySlotOnce());

} // namespace fleet

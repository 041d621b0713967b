#pragma once

#include "ui/color.h"

#include <array>
#include <cstddef>

namespace fleet {

// The ships' colours, one per ship, in the order of their ShipAfloat flags,
// which is also the order the sinking checks run in and a saved game's order
// of fleet words. The one list of them: a ship is known everywhere by its
// colour alone, and the ship table names each ship by its place here.
inline constexpr std::array kAfloatColors = {
    ui::clYellow,
    ui::clGreen,
    ui::clBlue,
    ui::clWhite,
    ui::clRed,
    ui::clPurple,
    ui::clNavy,
    ui::clLime,
    ui::clFuchsia,
    ui::clAqua,
};

// The fleet's size: one colour, one flag and one entry of the ship table per
// ship.
inline constexpr std::size_t kShipCount = kAfloatColors.size();

// The ShipAfloat slot of a ship colour; -1 for any other colour.
constexpr int afloatSlotOf(ui::Color c)
{
    for (std::size_t i = 0; i < kAfloatColors.size(); ++i)
        if (kAfloatColors[i] == c)
            return int(i);
    return -1;
}

} // namespace fleet

#pragma once

#include "ui/color.h"

#include <array>

namespace fleet {

// The ship colour each ShipAfloat slot stands for, in the order the sinking
// checks run.
inline constexpr std::array<ui::Color, 10> kAfloatColors = {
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

// The ShipAfloat slot of a ship colour; -1 for any other colour.
constexpr int afloatSlotOf(ui::Color c)
{
    for (std::size_t i = 0; i < kAfloatColors.size(); ++i)
        if (kAfloatColors[i] == c)
            return int(i);
    return -1;
}

} // namespace fleet

#pragma once

#include "ui/color.h"

#include <array>

namespace board {

// Every colour a PlayerGrid cell can take.
inline constexpr std::array<ui::Color, 5> kPlayerColors = {
    ui::clHighlight,
    ui::clGreen,
    ui::clMaroon,
    ui::clWindowFrame,
    ui::clBlack,
};

// Every colour a FleetGrid cell can take: water, the ten ships, a fresh hit.
inline constexpr std::array<ui::Color, 12> kFleetColors = {
    ui::clBlack,
    ui::clYellow,
    ui::clFuchsia,
    ui::clPurple,
    ui::clRed,
    ui::clNavy,
    ui::clAqua,
    ui::clBlue,
    ui::clGreen,
    ui::clLime,
    ui::clWhite,
    ui::clGray,
};

} // namespace board

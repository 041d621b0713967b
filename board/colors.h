#pragma once

#include "fleet/afloat_colors.h"
#include "ui/color.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace board {

// A colour a cell can take, with the word a saved game writes for it.
struct CellColor {
    std::string_view word;
    ui::Color color;
};

// Every colour a PlayerGrid cell can take: unshot, the latest hit, the
// latest miss, a settled hit, a settled miss.
inline constexpr std::array<CellColor, 5> kPlayerVocabulary = { {
    { "blau", ui::clHighlight },
    { "gruen", ui::clGreen },
    { "rot", ui::clMaroon },
    { "grau", ui::clWindowFrame },
    { "schwarz", ui::clBlack },
} };

// The words for the ships' colours, in the order of fleet::kAfloatColors.
inline constexpr std::array<std::string_view, fleet::kShipCount> kShipWords = {
    "yellow",
    "green",
    "blue",
    "white",
    "red",
    "purple",
    "navy",
    "lime",
    "fuchsia",
    "aqua",
};

// Every colour a FleetGrid cell can take: water, the ships, a fresh hit.
// The two vocabularies share no word, so a word alone says which grid it
// belongs to.
inline constexpr auto kFleetVocabulary = [] {
    std::array<CellColor, fleet::kShipCount + 2> vocabulary {};
    vocabulary.front() = { "black", ui::clBlack };
    for (std::size_t i = 0; i < fleet::kShipCount; ++i)
        vocabulary[i + 1] = { kShipWords[i], fleet::kAfloatColors[i] };
    vocabulary.back() = { "gray", ui::clGray };
    return vocabulary;
}();

template <std::size_t N>
constexpr std::array<ui::Color, N> colorsOf(const std::array<CellColor, N>& vocabulary)
{
    std::array<ui::Color, N> colors {};
    for (std::size_t i = 0; i < N; ++i)
        colors[i] = vocabulary[i].color;
    return colors;
}

inline constexpr std::array<ui::Color, 5> kPlayerColors = colorsOf(kPlayerVocabulary);
inline constexpr auto kFleetColors = colorsOf(kFleetVocabulary);

// The player colours of a shot cell; the desktop's highlight, which marks
// an unshot one, must never look like any of them, and is shown as
// kUnshotInstead where it would.
inline constexpr std::array<ui::Color, 4> kShotColors
    = { kPlayerColors[1], kPlayerColors[2], kPlayerColors[3], kPlayerColors[4] };
inline constexpr ui::Color kUnshotInstead = ui::Color::rgb(48, 140, 198);

// The gray of clWindowFrame, a settled hit: the same on every desktop so
// that settled hits always look alike.
inline constexpr ui::Color kSettledHitGray = ui::Color::rgb(96, 96, 96);

} // namespace board

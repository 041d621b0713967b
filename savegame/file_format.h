#pragma once

#include "ui/color.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The saved game: a Windows-1252 text file of 4,064 lines. Line 0 is the
// header, lines 1-6 the counters, lines 7-13 flags ("1" or "0"), then for
// every cell its player word and its fleet word.
namespace savegame {

// In memory lines are UTF-8, so the header is 44 bytes here and 43 on disk,
// where its "ö" is the single byte 0xF6.
inline constexpr std::string_view kHeader = "Diese Datei gehört zu dem Spiel \"Tovrandel\"";

inline constexpr std::size_t kLineCount = 4064;
inline constexpr std::size_t kFirstCellLine = 14;

// Opening reads no further than this. A line this long is far beyond any the
// game writes, so a longer one means the file is not a saved game.
inline constexpr std::size_t kMaxLineBytes = 4096;

struct ColorWord {
    std::string_view word;
    ui::Color color;
};

// Every colour a PlayerGrid cell can take, with its word.
inline constexpr std::array<ColorWord, 5> kPlayerWords = { {
    { "blau", ui::clHighlight },
    { "gruen", ui::clGreen },
    { "rot", ui::clMaroon },
    { "grau", ui::clWindowFrame },
    { "schwarz", ui::clBlack },
} };

// Every colour a FleetGrid cell can take, with its word. The two tables
// share no word, so a word alone says which grid it belongs to.
inline constexpr std::array<ColorWord, 12> kFleetWords = { {
    { "black", ui::clBlack },
    { "yellow", ui::clYellow },
    { "green", ui::clGreen },
    { "blue", ui::clBlue },
    { "white", ui::clWhite },
    { "red", ui::clRed },
    { "purple", ui::clPurple },
    { "navy", ui::clNavy },
    { "lime", ui::clLime },
    { "fuchsia", ui::clFuchsia },
    { "aqua", ui::clAqua },
    { "gray", ui::clGray },
} };

// The word for a colour; empty for a colour outside the table, which would
// make the file refused on opening rather than restored wrongly.
std::string_view playerWord(ui::Color c);
std::string_view fleetWord(ui::Color c);

// The table entry for a word, compared exactly; nullptr for any other text.
const ColorWord* findPlayerWord(std::string_view word);
const ColorWord* findFleetWord(std::string_view word);

} // namespace savegame

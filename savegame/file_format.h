#pragma once

#include "board/cell_index.h"
#include "board/colors.h"
#include "runtime/text_file.h"
#include "ui/color.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The saved game: a Windows-1252 text file of 4,064 lines. Line 0 is the
// header, lines 1-6 the counters, lines 7-13 flags ("1" or "0"), then for
// every cell its player word and its fleet word. The games already saved fix
// these numbers.
namespace savegame {

// In memory lines are UTF-8, so the header is 44 bytes here and 43 on disk,
// where its "ö" is the single byte 0xF6.
inline constexpr std::string_view kHeader = "Diese Datei gehört zu dem Spiel \"Tovrandel\"";

inline constexpr std::size_t kFirstCounterLine = 1;
inline constexpr std::size_t kCounterLineCount = 6;
inline constexpr std::size_t kFirstFlagLine = kFirstCounterLine + kCounterLineCount;
inline constexpr std::size_t kFlagLineCount = 7;
inline constexpr std::size_t kFirstCellLine = kFirstFlagLine + kFlagLineCount;
// The player word of cell k is line kFirstCellLine + 2k, its fleet word the
// line after.
inline constexpr std::size_t kLineCount = kFirstCellLine + 2 * std::size_t(board::kCellCount);

// Opening reads no further than a saved game's lines, nor than kMaxReadBytes.
// A saved game takes about 28 KB; lines this long are far beyond any the game
// writes, so more means the file is not a saved game. A counter line is kept
// whatever its length within it.
inline constexpr std::size_t kMaxReadBytes = std::size_t(16) << 20;
inline constexpr runtime::TextFileLimits kReadLimits { .maxLines = kLineCount,
    .maxBytes = kMaxReadBytes };

// The words of the two colour vocabularies.
using ColorWord = board::CellColor;
inline constexpr const auto& kPlayerWords = board::kPlayerVocabulary;
inline constexpr const auto& kFleetWords = board::kFleetVocabulary;

// The word for a colour; empty for a colour outside the table, which would
// make the file refused on opening rather than restored wrongly.
std::string_view playerWord(ui::Color c);
std::string_view fleetWord(ui::Color c);

// The table entry for a word, compared exactly; nullptr for any other text.
const ColorWord* findPlayerWord(std::string_view word);
const ColorWord* findFleetWord(std::string_view word);

} // namespace savegame

#include "savegame/file_format.h"

#include <algorithm>

namespace savegame {
namespace {

template <std::size_t N> std::string_view wordOf(const std::array<ColorWord, N>& table, ui::Color c)
{
    const auto it = std::find_if(
        table.begin(), table.end(), [c](const ColorWord& entry) { return entry.color == c; });
    return it == table.end() ? std::string_view() : it->word;
}

template <std::size_t N>
const ColorWord* find(const std::array<ColorWord, N>& table, std::string_view word)
{
    // Length and first letter settle nearly every mismatch before a full
    // comparison; the reader asks this for each of four thousand lines.
    const auto it = std::find_if(table.begin(), table.end(), [word](const ColorWord& entry) {
        return entry.word.size() == word.size() && entry.word[0] == word[0] && entry.word == word;
    });
    return it == table.end() ? nullptr : &*it;
}

} // namespace

std::string_view playerWord(ui::Color c)
{
    return wordOf(kPlayerWords, c);
}

std::string_view fleetWord(ui::Color c)
{
    return wordOf(kFleetWords, c);
}

const ColorWord* findPlayerWord(std::string_view word)
{
    return find(kPlayerWords, word);
}

const ColorWord* findFleetWord(std::string_view word)
{
    return find(kFleetWords, word);
}

} // namespace savegame

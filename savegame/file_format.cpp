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

// Where each word sits in its table, by first letter and length: within one
// vocabulary no two words share both, so those two leave one candidate to
// compare. The reader asks this for each of four thousand lines.
inline constexpr std::size_t kLongestWord = 8;

template <std::size_t N>
constexpr std::array<signed char, 256 * kLongestWord> indexOf(const std::array<ColorWord, N>& table)
{
    std::array<signed char, 256 * kLongestWord> at {};
    at.fill(-1);
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view w = table[i].word;
        if (w.empty() || w.size() >= kLongestWord)
            throw "a word too long for the index";
        signed char& slot = at[static_cast<unsigned char>(w[0]) * kLongestWord + w.size()];
        if (slot >= 0)
            throw "two words share their first letter and length";
        slot = static_cast<signed char>(i);
    }
    return at;
}

template <std::size_t N>
const ColorWord* find(const std::array<ColorWord, N>& table,
    const std::array<signed char, 256 * kLongestWord>& index, std::string_view word)
{
    if (word.empty() || word.size() >= kLongestWord)
        return nullptr;
    const int i = index[static_cast<unsigned char>(word[0]) * kLongestWord + word.size()];
    return i >= 0 && table[std::size_t(i)].word == word ? &table[std::size_t(i)] : nullptr;
}

constexpr auto kPlayerIndex = indexOf(kPlayerWords);
constexpr auto kFleetIndex = indexOf(kFleetWords);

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
    return find(kPlayerWords, kPlayerIndex, word);
}

const ColorWord* findFleetWord(std::string_view word)
{
    return find(kFleetWords, kFleetIndex, word);
}

} // namespace savegame

#include "runtime/convert.h"

#include "runtime/error.h"

#include <cstdint>
#include <limits>

namespace runtime {
namespace {

// At most 60 characters of the text, and "…" when there was more: a box
// that had to lay out a line of millions takes the window for a minute.
std::string shortened(const std::string& text)
{
    constexpr std::size_t kMaxCharacters = 60;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A UTF-8 character starts at any byte but a continuation byte.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == kMaxCharacters)
            return text.substr(0, at) + "…";
    }
    return text;
}

[[noreturn]] void notAnInteger(const std::string& text)
{
    throw ConvertError("'" + shortened(text) + "' ist kein gültiger Integerwert");
}

} // namespace

std::string intToText(int value)
{
    return std::to_string(value);
}

int textToInt(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        notAnInteger(text);
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9')
            notAnInteger(text);
        value = value * 10 + (ch - '0');
        if (value > std::int64_t(std::numeric_limits<int>::max()) + 1)
            notAnInteger(text);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        notAnInteger(text);
    return int(value);
}

std::string addToText(const std::string& text, int delta)
{
    const int value = textToInt(text);
    const std::int64_t sum = std::int64_t(value) + delta;
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
        throw OverflowError(intToText(value) + (delta < 0 ? " - " : " + ")
            + std::to_string(delta < 0 ? -std::int64_t(delta) : std::int64_t(delta))
            + " liegt außerhalb des Integerbereichs");
    return intToText(int(sum));
}

} // namespace runtime

#include "runtime/cp1252.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace runtime {
namespace {

// Code points of bytes 0x80..0x9F; the unassigned ones keep their own value.
// clang-format off
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

char32_t toUnicode(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char32_t(b);
}

int fromUnicode(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return int(0x80 + i);
    return -1;
}

std::size_t utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

void cp1252ToUtf8(std::string_view bytes, std::string& out)
{
    // Nearly every line of a saved game is plain ASCII and stays as it is.
    const auto high = std::find_if(
        bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
    out.assign(bytes.begin(), high);
    if (high == bytes.end())
        return;
    // Room for exactly the text, so a short word stays within the string
    // itself and never takes memory of its own.
    std::size_t size = out.size();
    for (auto it = high; it != bytes.end(); ++it)
        size += utf8Length(toUnicode(static_cast<unsigned char>(*it)));
    out.reserve(size);
    for (auto it = high; it != bytes.end(); ++it)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(*it)));
}

std::string utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        int extra = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out += '?';
            ++i;
            continue;
        }
        bool ok = true;
        std::size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // Overlong forms would smuggle in ASCII, line ends included.
        constexpr char32_t kSmallest[] = { 0, 0x80, 0x800, 0x10000 };
        if (!ok || c < kSmallest[extra]) {
            out += '?';
            ++i;
            continue;
        }
        int byte = fromUnicode(c);
        out += byte < 0 ? '?' : char(byte);
        i = j;
    }
    return out;
}

} // namespace runtime

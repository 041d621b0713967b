#include "ui/mnemonic.h"

namespace ui {

namespace {

// The code point that starts at `at`, and its length in bytes; a broken
// sequence is read as its first byte alone.
char32_t decode(std::string_view s, std::size_t at, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(s[at]);
    length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    if (at + length > s.size()) {
        length = 1;
        return lead;
    }
    if (length == 1)
        return lead;
    char32_t c = lead & (0x3f >> (length - 1));
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3f);
    return c;
}

} // namespace

std::string withoutMnemonic(std::string_view caption)
{
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

namespace {

// Where the access key's character starts, after its single '&', and its
// length in bytes; npos for a caption without one.
std::size_t accessKeyAt(std::string_view caption, std::size_t& length)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        decode(caption, i + 1, length);
        return i + 1;
    }
    return std::string_view::npos;
}

} // namespace

MnemonicParts mnemonicParts(std::string_view caption)
{
    std::size_t length = 0;
    const std::size_t at = accessKeyAt(caption, length);
    if (at == std::string_view::npos)
        return { withoutMnemonic(caption), {}, {} };
    return { withoutMnemonic(caption.substr(0, at - 1)), std::string(caption.substr(at, length)),
        withoutMnemonic(caption.substr(at + length)) };
}

char32_t mnemonicOf(std::string_view caption)
{
    std::size_t length = 0;
    const std::size_t at = accessKeyAt(caption, length);
    return at == std::string_view::npos ? 0 : upperKey(decode(caption, at, length));
}

char32_t upperKey(char32_t key)
{
    if (key >= U'a' && key <= U'z')
        return key - 0x20;
    // à..þ but ÷; ÿ has its capital outside Latin-1.
    if (key >= 0xe0 && key <= 0xfe && key != 0xf7)
        return key - 0x20;
    return key;
}

} // namespace ui

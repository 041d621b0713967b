/*
 * Turns names, paths and identities into the names of copies and records, and a Record into text
 * and back. Copy names keep as much of the file's name as fits before the mark and the suffix.
 * recordText and parseRecord must change together, since the four numbers carry no keys and are
 * told apart only by their order.
 */
#include "runtime/file_save_names.h"

#include <charconv>

namespace runtime::saving {
namespace {

constexpr std::string_view kCopySuffix = ".sicherung";
constexpr std::string_view kRecordHeader = "Tovrandel: Speichern in der Datei selbst\n";

// Fills from the right and drops what does not fit: 0x1a2 gives "000001a2" with 8 digits and "a2"
// with 2.
std::string hex(std::uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(std::size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[std::size_t(i)] = kDigits[value & 15];
    return out;
}

// At most maxBytes of name, never half of a UTF-8 character.
std::string_view shortened(std::string_view name, std::size_t maxBytes)
{
    if (name.size() <= maxBytes)
        return name;
    std::size_t end = maxBytes;
    // Steps back from a cut inside a character: with "Spü" (4 bytes) and maxBytes 3, byte 3 is the
    // second half of the ü, so end goes to 2 and "Sp" is left.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// A field of the record: its length, then its bytes, so names with line
// ends in them come back as they were.
void addField(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += ' ';
    out += std::to_string(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

bool takeField(std::string_view& text, std::string_view key, std::string& value)
{
    if (!text.starts_with(key) || text.size() <= key.size() || text[key.size()] != ' ')
        return false;
    text.remove_prefix(key.size() + 1);
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    // The number may run up to the end of the text, so that is ruled out before *end is read.
    if (error != std::errc() || end == text.data() + text.size() || *end != '\n')
        return false;
    text.remove_prefix(std::size_t(end - text.data()) + 1);
    if (text.size() < length + 1 || text[length] != '\n')
        return false;
    value.assign(text.substr(0, length));
    text.remove_prefix(length + 1);
    return true;
}

bool takeNumber(std::string_view& text, std::uint64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + text.size() || *end != '\n')
        return false;
    text.remove_prefix(std::size_t(end - text.data()) + 1);
    return true;
}

} // namespace

std::uint64_t hashOf(std::string_view bytes)
{
    Hasher hasher;
    hasher.add(bytes);
    return hasher.value;
}

std::string copyNameBeside(std::string_view name, std::size_t maxBytes)
{
    if (name.size() + kCopySuffix.size() <= maxBytes)
        return std::string(name) + std::string(kCopySuffix);
    // With maxBytes 255, a name of 245 bytes still takes the 10-byte suffix whole; one of 246 is
    // cut to at most 236, which leaves room for the 9-byte mark and the suffix.
    const std::string mark = "~" + hex(hashOf(name), 8);
    return std::string(shortened(name, maxBytes - kCopySuffix.size() - mark.size())) + mark
        + std::string(kCopySuffix);
}

std::string copyNameInState(std::string_view name, std::string_view fullPath,
    std::string_view identity, std::size_t maxBytes)
{
    Hasher hasher;
    hasher.add(fullPath);
    // A path cannot contain a zero byte, so no other split of path and identity feeds the hash the
    // same bytes. The length is given because the literal alone would make an empty view.
    hasher.add(std::string_view("\0", 1));
    hasher.add(identity);
    const std::string mark = "-" + hex(hasher.value, 16);
    return std::string(shortened(name, maxBytes - kCopySuffix.size() - mark.size())) + mark
        + std::string(kCopySuffix);
}

std::string recordName(std::string_view identity)
{
    return std::string(kRecordStart) + std::string(identity);
}

std::string recordText(const Record& record)
{
    std::string out(kRecordHeader);
    addField(out, "datei", record.file);
    addField(out, "kopie", record.copy);
    for (const std::uint64_t n : { record.oldSize, record.oldHash, record.newSize, record.newHash })
        out += std::to_string(n) + "\n";
    // A record cut short anywhere lacks this line whole, and parseRecord refuses it.
    out += "ende\n";
    return out;
}

bool parseRecord(std::string_view text, Record& record)
{
    if (!text.starts_with(kRecordHeader))
        return false;
    text.remove_prefix(kRecordHeader.size());
    return takeField(text, "datei", record.file) && takeField(text, "kopie", record.copy)
        && takeNumber(text, record.oldSize) && takeNumber(text, record.oldHash)
        && takeNumber(text, record.newSize) && takeNumber(text, record.newHash) && text == "ende\n";
}

} // namespace runtime::saving

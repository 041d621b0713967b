#include "runtime/text_file.h"

#include "runtime/cp1252.h"
#include "runtime/error.h"
#include "runtime/file_save.h"
#include "runtime/input_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace runtime {
namespace {

// Whether any byte of word is b.
constexpr std::uint64_t matches(std::uint64_t word, unsigned char b)
{
    const std::uint64_t x = word ^ (0x0101010101010101u * b);
    return (x - 0x0101010101010101u) & ~x & 0x8080808080808080u;
}

// The first CR or LF at or after p, or end; ascii says whether every byte
// before it is below 0x80. Eight bytes at a time: a line is seldom longer, so
// one look usually settles both.
const char* nextLineEnd(const char* p, const char* end, bool& ascii)
{
    ascii = true;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t high = word & 0x8080808080808080u;
        // The lowest flagged byte is the first match; a flag above it may be
        // false, so only the lowest is used.
        const std::uint64_t found = matches(word, '\r') | matches(word, '\n');
        if (found == 0) {
            ascii = ascii && high == 0;
            continue;
        }
        if constexpr (std::endian::native == std::endian::little) {
            const int at = std::countr_zero(found);
            ascii = ascii && (high & ((std::uint64_t(1) << at) - 1)) == 0;
            return p + at / 8;
        }
        break;
    }
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n')
            return p;
        ascii = ascii && static_cast<unsigned char>(*p) < 0x80;
    }
    return end;
}

// The lines of what `read` hands out (as InputFile::read does: 0 at the end,
// -1 on an error, which throws through `failed`).
template <class Read, class Failed>
void readLines(
    Read&& read, Failed&& failed, const TextFileLimits& limits, std::vector<std::string>& lines)
{
    // Lines are written over the ones already there, which keeps their
    // storage: reading a saved game again allocates next to nothing.
    std::size_t count = 0;
    const auto addLine = [&lines, &count](std::string_view bytes, bool ascii) {
        std::string& line = count == lines.size() ? lines.emplace_back() : lines[count];
        if (ascii)
            line.assign(bytes);
        else
            cp1252ToUtf8(bytes, line);
        ++count;
    };
    std::string current;
    bool currentAscii = true;
    bool pendingCr = false; // the last byte was a CR; an LF right after it belongs to it
    bool inLine = false;
    std::size_t taken = 0;
    char buffer[16384];
    const std::size_t maxLines = limits.maxLines;
    const std::size_t maxBytes = limits.maxBytes;
    while (count < maxLines) {
        const std::ptrdiff_t n = read(buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            lines.clear();
            failed();
            return;
        }
        const char* const end = buffer + n;
        std::size_t i = 0;
        while (i < std::size_t(n) && count < maxLines) {
            if (pendingCr) {
                pendingCr = false;
                if (buffer[i] == '\n') {
                    ++i;
                    ++taken;
                }
            }
            bool ascii = true;
            const std::size_t eol = std::size_t(nextLineEnd(buffer + i, end, ascii) - buffer);
            const bool ended = eol < std::size_t(n);
            taken += eol - i + (ended ? 1 : 0);
            // Far more than the lines of any file the caller wants: not one
            // of its files, and no reason to hold the rest of it in memory.
            if (taken > maxBytes) {
                lines.clear();
                return;
            }
            const std::string_view run(buffer + i, eol - i);
            i = eol;
            if (!ended) {
                // The rest of the line comes with the next read.
                current.append(run);
                currentAscii = currentAscii && ascii;
                inLine = inLine || !run.empty();
                break;
            }
            if (current.empty()) {
                addLine(run, ascii);
            } else {
                current.append(run);
                addLine(current, currentAscii && ascii);
                current.clear();
            }
            currentAscii = true;
            inLine = false;
            pendingCr = buffer[i] == '\r';
            ++i;
        }
    }
    if (inLine && count < maxLines)
        addLine(current, currentAscii);
    lines.resize(count);
}

} // namespace

std::string textFileBytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += utf8ToCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

SaveReport writeTextFile(const std::string& path, const std::vector<std::string>& lines)
{
    return saveFile(path, textFileBytes(lines));
}

void readTextFile(
    const std::string& path, const TextFileLimits& limits, std::vector<std::string>& lines)
{
    InputFile file(path);
    readLines([&file](char* buffer, std::size_t size) { return file.read(buffer, size); },
        [&path] { cannotOpen(path); }, limits, lines);
}

void readTextBytes(
    std::string_view bytes, const TextFileLimits& limits, std::vector<std::string>& lines)
{
    readLines(
        [&bytes](char* buffer, std::size_t size) {
            const std::size_t n = bytes.copy(buffer, size);
            bytes.remove_prefix(n);
            return std::ptrdiff_t(n);
        },
        [] {}, limits, lines);
}

} // namespace runtime

#pragma once

#include "runtime/file_save.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// Windows-1252 text files with UTF-8 lines in memory. Every byte value maps
// to one character and back, so unknown bytes survive a read and a write.

// Writes the lines, each followed by CR LF, as the file's whole content
// through saveFile (runtime/file_save.h), which says how and when it
// refuses. Throws FileError "Datei %s kann nicht erstellt werden".
SaveReport writeTextFile(const std::string& path, const std::vector<std::string>& lines);
// The bytes writeTextFile writes, for a file that is no path.
std::string textFileBytes(const std::vector<std::string>& lines);

// How much of a file a read takes: at most maxLines lines, and none at all
// when those lines take more than maxBytes bytes.
struct TextFileLimits {
    std::size_t maxLines = 0;
    std::size_t maxBytes = 0;
};

// Reads the file's lines into `lines`, reusing the storage of the lines
// already there, within the limits; CR LF, a lone LF and a lone CR each end
// one, the last may lack its end. Lines that take more than limits.maxBytes
// give no lines at all, however long any one of them is within that. Never
// blocks on a FIFO and never reads more than it needs.
// Throws FileError "Datei %s kann nicht geöffnet werden" when the file
// cannot be opened; nothing changes then. A read error leaves no lines.
void readTextFile(
    const std::string& path, const TextFileLimits& limits, std::vector<std::string>& lines);
// The same lines from a file's bytes at hand: those of its first
// limits.maxBytes + 1 bytes tell as much as the whole file.
void readTextBytes(
    std::string_view bytes, const TextFileLimits& limits, std::vector<std::string>& lines);

} // namespace runtime

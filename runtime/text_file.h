#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace runtime {

// Windows-1252 text files with UTF-8 lines in memory. Every byte value maps
// to one character and back, so unknown bytes survive a read and a write.

// Writes the lines, each followed by CR LF, into a temporary file beside the
// target and renames it over the target, which keeps its permissions. An
// existing target that is not a regular file or has no owner write
// permission is refused, for root too. Throws FileError.
void writeTextFile(const std::string& path, const std::vector<std::string>& lines);

// Reads at most maxLines lines; CR LF, a lone LF and a lone CR each end one,
// the last may lack its end. A line longer than maxLineBytes gives no lines
// at all. Never blocks on a FIFO and never reads more than it needs.
// Throws FileError when the file cannot be opened.
std::vector<std::string> readTextFile(
    const std::string& path, std::size_t maxLines, std::size_t maxLineBytes);

} // namespace runtime

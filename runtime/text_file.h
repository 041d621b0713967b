#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace runtime {

// Windows-1252 text files with UTF-8 lines in memory. Every byte value maps
// to one character and back, so unknown bytes survive a read and a write.

// Writes the lines, each followed by CR LF, as the file's whole content
// through saveFile (runtime/file_save.h), which says how and when it
// refuses. Throws FileError "Datei %s kann nicht erstellt werden".
void writeTextFile(const std::string& path, const std::vector<std::string>& lines);

// Reads at most maxLines lines; CR LF, a lone LF and a lone CR each end one,
// the last may lack its end. When those lines take more than maxBytes bytes
// it gives no lines at all, however long any one of them is within that.
// Never blocks on a FIFO and never reads more than it needs.
// Throws FileError "Datei %s kann nicht geöffnet werden" when the file
// cannot be opened.
std::vector<std::string> readTextFile(
    const std::string& path, std::size_t maxLines, std::size_t maxBytes);
// The same into `lines`, reusing the storage of the lines already there.
// Nothing changes when the file cannot be opened; a read error leaves no
// lines.
void readTextFile(const std::string& path, std::size_t maxLines, std::size_t maxBytes,
    std::vector<std::string>& lines);

} // namespace runtime

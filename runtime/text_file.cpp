#include "runtime/text_file.h"

#include "runtime/cp1252.h"
#include "runtime/error.h"
#include "runtime/file_save.h"
#include "runtime/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {
namespace {

[[noreturn]] void cannotOpen(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht geöffnet werden");
}

} // namespace

void writeTextFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += utf8ToCp1252(line);
        bytes += "\r\n";
    }
    saveFile(path, bytes);
}

std::vector<std::string> readTextFile(
    const std::string& path, std::size_t maxLines, std::size_t maxBytes)
{
    // Non-blocking, so a FIFO without a writer or a terminal cannot stall the
    // game; never as a controlling terminal.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        cannotOpen(path);
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        cannotOpen(path);

    std::vector<std::string> lines;
    std::string current;
    bool pendingCr = false; // the last byte was a CR; an LF right after it belongs to it
    bool inLine = false;
    std::size_t taken = 0;
    char buffer[16384];
    while (lines.size() < maxLines) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Nothing waiting in a FIFO or device: that is all there is.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            cannotOpen(path);
        }
        std::size_t i = 0;
        while (i < std::size_t(n) && lines.size() < maxLines) {
            if (pendingCr) {
                pendingCr = false;
                if (buffer[i] == '\n') {
                    ++i;
                    ++taken;
                }
            }
            std::size_t end = i;
            while (end < std::size_t(n) && buffer[end] != '\r' && buffer[end] != '\n')
                ++end;
            const bool ended = end < std::size_t(n);
            taken += end - i + (ended ? 1 : 0);
            // Far more than the lines of any file the caller wants: not one
            // of its files, and no reason to hold the rest of it in memory.
            if (taken > maxBytes)
                return {};
            current.append(buffer + i, end - i);
            inLine = inLine || end > i;
            i = end;
            if (!ended)
                break;
            lines.push_back(cp1252ToUtf8(current));
            current.clear();
            inLine = false;
            pendingCr = buffer[i] == '\r';
            ++i;
        }
    }
    if (inLine && lines.size() < maxLines)
        lines.push_back(cp1252ToUtf8(current));
    return lines;
}

} // namespace runtime

#include "runtime/text_file.h"

#include "runtime/cp1252.h"
#include "runtime/error.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {
namespace {

[[noreturn]] void cannotCreate(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht erstellt werden");
}

[[noreturn]] void cannotOpen(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht geöffnet werden");
}

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd)
        : fd_(fd)
    {
    }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

void writeTextFile(const std::string& path, const std::vector<std::string>& lines)
{
    if (path.empty())
        cannotCreate(path);
    struct stat st { };
    if (::stat(path.c_str(), &st) == 0) {
        // Root may write anything; the game still keeps its hands off files
        // marked read-only and off devices and FIFOs.
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
            cannotCreate(path);
    }

    QByteArray bytes;
    for (const std::string& line : lines) {
        const std::string encoded = utf8ToCp1252(line);
        bytes.append(encoded.data(), qsizetype(encoded.size()));
        bytes.append("\r\n", 2);
    }

    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        cannotCreate(path);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        cannotCreate(path);
    }
    if (!file.commit())
        cannotCreate(path);
}

std::vector<std::string> readTextFile(
    const std::string& path, std::size_t maxLines, std::size_t maxLineBytes)
{
    // Non-blocking, so a FIFO without a writer or a terminal cannot stall the
    // game; never as a controlling terminal.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        cannotOpen(path);
    struct stat st { };
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        cannotOpen(path);

    std::vector<std::string> lines;
    std::string current;
    bool pendingCr = false; // the last byte was a CR; an LF right after it belongs to it
    bool inLine = false;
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
        for (ssize_t i = 0; i < n && lines.size() < maxLines; ++i) {
            const char ch = buffer[i];
            if (pendingCr) {
                pendingCr = false;
                if (ch == '\n')
                    continue;
            }
            if (ch == '\r' || ch == '\n') {
                lines.push_back(cp1252ToUtf8(current));
                current.clear();
                inLine = false;
                pendingCr = ch == '\r';
                continue;
            }
            // Far longer than any line the game writes: not one of its files,
            // and no reason to hold the rest of it in memory.
            if (current.size() >= maxLineBytes)
                return {};
            current += ch;
            inLine = true;
        }
    }
    if (inLine && lines.size() < maxLines)
        lines.push_back(cp1252ToUtf8(current));
    return lines;
}

} // namespace runtime

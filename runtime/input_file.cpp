#include "runtime/input_file.h"

#include "runtime/error.h"
#include "runtime/file_lock.h"
#include "runtime/file_save_messages.h"
#include "runtime/file_save_record.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

void cannotOpen(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht geöffnet werden");
}

InputFile::InputFile(const std::string& path)
    // Non-blocking, so a FIFO without a writer or a terminal cannot stall the
    // game; never as a controlling terminal.
    : handle_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
{
    if (handle_ < 0)
        cannotOpen(path);
    struct stat st { };
    if (::fstat(int(handle_), &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(int(handle_));
        cannotOpen(path);
    }
    // Never half of a save that is under way in place.
    if (S_ISREG(st.st_mode) && lockWholeFile(int(handle_), LockKind::Shared) == LockResult::Busy) {
        ::close(int(handle_));
        throw FileError(
            "Datei " + path + " wird gerade gespeichert und kann nicht geöffnet werden");
    }
    // A save in place died over it: what it holds may be half of each game.
    saving::Record record;
    if (S_ISREG(st.st_mode) && saving::interruptedSave(int(handle_), st, path, record)) {
        ::close(int(handle_));
        saving::interrupted(path, record.copy);
    }
}

InputFile::~InputFile()
{
    ::close(int(handle_));
}

std::ptrdiff_t InputFile::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(int(handle_), buffer, size);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        // Nothing waiting in a FIFO or device: that is all there is.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        return -1;
    }
}

} // namespace runtime

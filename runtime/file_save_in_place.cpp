#include "runtime/file_save_in_place.h"

#include "runtime/file_save_copy.h"
#include "runtime/file_save_messages.h"
#include "runtime/file_save_write.h"
#include "runtime/system_calls.h"

#include <cerrno>
#include <fcntl.h>

namespace runtime::saving {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
}

// Room for size bytes of the file, taken before any old byte is touched.
// touched tells whether the file changed when that failed.
bool reserve(int fd, off_t oldSize, std::size_t size, bool& touched)
{
    touched = false;
    if (size == 0 || sys().fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // No fallocate here. The old bytes have their room already; zeros past
    // them take the rest, and are cut off again when it is not there.
    if (off_t(size) <= oldSize)
        return true;
    if (writeAll(fd, std::string(size - std::size_t(oldSize), '\0'), oldSize)
        && sys().fsync(fd) == 0)
        return true;
    touched = sys().ftruncate(fd, oldSize) != 0;
    return false;
}

} // namespace

void overwriteInPlace(const std::string& path, const std::string& target, int fd,
    const struct stat& st, std::string_view bytes, bool roomBeside)
{
    const KeptCopy copy = keepAside(target, fd, roomBeside);
    bool touched = false;
    if (!reserve(fd, st.st_size, bytes.size(), touched)) {
        if (touched)
            incomplete(path, copy.path);
        if (copy.fresh)
            removeCopy(copy);
        cannotCreate(path);
    }
    if (!writeAll(fd, bytes, 0) || sys().ftruncate(fd, off_t(bytes.size())) != 0)
        incomplete(path, copy.path);
    // The copy stays until the new game is known to be on disk.
    if (sys().fsync(fd) != 0)
        notSafe(path);
    removeCopy(copy);
}

} // namespace runtime::saving

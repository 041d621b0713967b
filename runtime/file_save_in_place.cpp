#include "runtime/file_save_in_place.h"

#include "runtime/file_save_cleanup.h"
#include "runtime/file_save_copy.h"
#include "runtime/file_save_messages.h"
#include "runtime/file_save_names.h"
#include "runtime/file_save_record.h"
#include "runtime/file_save_write.h"
#include "runtime/system_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
    if (size == 0 || retried(sys().fallocate, fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // No fallocate here. The old bytes have their room already; zeros past
    // them take the rest, and are cut off again when it is not there.
    if (off_t(size) <= oldSize)
        return true;
    if (writeAll(fd, std::string(size - std::size_t(oldSize), '\0'), oldSize)
        && retried(sys().fsync, fd) == 0)
        return true;
    touched = retried(sys().ftruncate, fd, oldSize) != 0;
    return false;
}

} // namespace

void overwriteInPlace(const std::string& path, const std::string& target, int fd,
    const struct stat& st, std::string_view bytes, bool roomBeside)
{
    // Without a record the next open could take a torn file for a game, and
    // without a whole copy a kill could lose the old one: no write then.
    const std::string folder = stateFolder(true);
    std::uint64_t oldSize = 0;
    std::uint64_t oldHash = 0;
    if (folder.empty() || !hashFile(fd, oldSize, oldHash))
        cannotCreate(path);
    const std::string recordAt = recordPath(folder, st);
    // What saves of this file that were killed left half made.
    removeAbandoned({ temporaryPrefix(target), temporaryPrefix(copyBeside(target)) });
    removeAbandoned({ temporaryPrefix(recordAt) });
    // The file's own path, as an open finds it.
    const std::string file = pathOfOpenFile(fd, target);
    Record earlier;
    // One of another file that had this identity before is no concern here;
    // its copy stays where it is.
    const bool hadRecord = readRecord(recordAt, earlier) && earlier.isOf(file, st.st_nlink);
    // An earlier save in place died here, and the file holds neither its old
    // game nor its new one: its copy is the last whole game, and stays.
    const bool torn = hadRecord && !earlier.whole(oldSize, oldHash);
    Record record;
    if (torn) {
        if (!holds(earlier.copy, earlier.oldSize, earlier.oldHash))
            cannotCreate(path);
        record = earlier;
    } else {
        record.file = file;
        record.copy = keepAside(target, fd, st, roomBeside, folder);
        record.oldSize = oldSize;
        record.oldHash = oldHash;
        if (record.copy.empty())
            cannotCreate(path);
    }
    record.newSize = bytes.size();
    record.newHash = hashOf(bytes);
    // The file unchanged: a copy this save made goes, and so does its record.
    const auto nothingWritten = [&] {
        if (!torn) {
            sys().unlink(record.copy.c_str());
            removeRecord(recordAt);
        }
        cannotCreate(path);
    };
    if (!writeRecord(recordAt, record))
        nothingWritten();
    // From here until the new game is on disk the record says the file may
    // be torn, and names the copy.
    bool touched = false;
    if (!reserve(fd, st.st_size, bytes.size(), touched)) {
        if (touched)
            incomplete(path, record.copy, torn);
        nothingWritten();
    }
    if (!writeAll(fd, bytes, 0) || retried(sys().ftruncate, fd, off_t(bytes.size())) != 0)
        incomplete(path, record.copy, torn);
    // The copy and the record stay until the new game is known to be on
    // disk; an open meanwhile knows the new game by its hash.
    if (retried(sys().fsync, fd) != 0)
        notSafe(path);
    // The copy first: a record without one is harmless, as the file holds
    // the game it names. A copy that would not go keeps its record, so the
    // next save or open of the file removes it.
    const bool copyGone = sys().unlink(record.copy.c_str()) == 0 || errno == ENOENT;
    if (hadRecord && earlier.copy != record.copy)
        sys().unlink(earlier.copy.c_str());
    if (copyGone)
        removeRecord(recordAt);
}

} // namespace runtime::saving

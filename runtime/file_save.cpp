#include "runtime/file_save.h"

#include "runtime/file_lock.h"
#include "runtime/file_save_in_place.h"
#include "runtime/file_save_messages.h"
#include "runtime/file_save_record.h"
#include "runtime/file_save_replace.h"
#include "runtime/file_save_target.h"
#include "runtime/system_calls.h"
#include "runtime/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The save as a whole: the target opened and locked, the way chosen, and
// what the player is told. Each step lives in a file_save_*.cpp of its own.
namespace runtime {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
}

} // namespace

SaveReport saveFile(const std::string& path, std::string_view bytes)
{
    using namespace saving;
    if (path.empty())
        cannotCreate(path);
    const std::string target = followLinks(path);
    // Opened for reading too, for the copy kept aside; not blocking, should
    // a FIFO have taken the file's place, and never through a link put there
    // since it was followed.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = -1;
    struct stat st { };
    SaveReport report;
    for (int round = 0;; ++round) {
        fd = retried(sys().open, target.c_str(), O_RDWR | flags, mode_t(0));
        if (fd < 0 && errno == EACCES)
            fd = retried(sys().open, target.c_str(), O_WRONLY | flags, mode_t(0));
        if (fd < 0)
            break;
        // Root may write anything; the game still keeps its hands off files
        // marked read-only and off devices, FIFOs and folders.
        if (sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
            ::close(fd);
            cannotCreate(path);
        }
        // A file system that refuses the lock (EIO, ENOLCK on a network
        // share) still takes the save; the player is told.
        const LockResult lock = lockWholeFile(fd, LockKind::Exclusive);
        if (lock == LockResult::Busy) {
            ::close(fd);
            busy(path);
        }
        report.locked = lock == LockResult::Held;
        // Another save replaced the file while this one waited: the lock
        // must be on the file that is there now.
        struct stat now { };
        if (round == 8
            || (sys().stat(target.c_str(), &now) == 0 && now.st_dev == st.st_dev
                && now.st_ino == st.st_ino))
            break;
        ::close(fd);
    }
    const UniqueFd file(fd);
    if (!file.valid() && errno != ENOENT)
        cannotCreate(path);
    const struct stat* old = file.valid() ? &st : nullptr;
    // Where the old file is, for its record, before a rename takes its name.
    const std::string oldPath = old ? pathOfOpenFile(file.get(), target) : "";
    // A replacement would leave the other names with the old content.
    const Outcome outcome = old && st.st_nlink > 1 ? Outcome::InPlace : replace(target, old, bytes);
    switch (outcome) {
    case Outcome::Done:
        // The record and the copy of a save in place that died over it.
        if (old)
            forgetRecord(st, oldPath);
        return report;
    case Outcome::NotSynced:
        notSafe(path);
    case Outcome::InPlace:
    case Outcome::InPlaceNoRoom:
        overwriteInPlace(path, target, file.get(), st, bytes, outcome == Outcome::InPlace);
        return report;
    case Outcome::Refused:
        break;
    }
    cannotCreate(path);
}

void cleanUpAfterKilledSaves()
{
    saving::cleanStateFolder();
}

} // namespace runtime

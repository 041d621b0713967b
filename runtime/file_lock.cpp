#include "runtime/file_lock.h"

#include "runtime/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <thread>

namespace runtime {
namespace {

std::chrono::milliseconds lockWait { 2000 };

struct flock wholeFile(short type)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock; // start and length 0: all of it, however it grows
}

} // namespace

LockResult tryLockWholeFile(int fd, LockKind kind)
{
    struct flock lock = wholeFile(kind == LockKind::Shared ? F_RDLCK : F_WRLCK);
    for (;;) {
        if (systemCalls().lock(fd, F_OFD_SETLK, &lock) == 0)
            return LockResult::Held;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EACCES ? LockResult::Busy : LockResult::Unsupported;
    }
}

LockResult lockWholeFile(int fd, LockKind kind)
{
    // Polled rather than F_OFD_SETLKW under a timer signal, which a
    // graphical program's other threads could take. A save takes a
    // millisecond or so, hence the short first naps.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + lockWait;
    std::chrono::microseconds nap { 200 };
    for (;;) {
        const LockResult result = tryLockWholeFile(fd, kind);
        if (result != LockResult::Busy || Clock::now() >= deadline)
            return result;
        std::this_thread::sleep_for(nap);
        nap = std::min(nap * 2, std::chrono::microseconds { 20000 });
    }
}

bool lockedByAnyone(int fd)
{
    struct flock lock = wholeFile(F_WRLCK);
    return retried(systemCalls().lock, fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

void setLockWaitForTesting(std::chrono::milliseconds wait)
{
    lockWait = wait;
}

} // namespace runtime

#pragma once

#include <chrono>

namespace runtime {

// Open-file-description locks on a whole file: saves take the exclusive
// one, readers the shared one, so that no one sees half of a save and two
// saves never mix. They go with the descriptor and end when it is closed or
// its process dies, so a killed save holds nothing.
enum class LockKind { Shared, Exclusive };
enum class LockResult {
    Held,
    Busy, // another held it for the whole wait
    Unsupported, // the file system has no locks or refused them (EIO, ENOLCK); go on without
};

// Waits about 2 s for the lock, then gives up.
LockResult lockWholeFile(int fd, LockKind kind);
// Without waiting.
LockResult tryLockWholeFile(int fd, LockKind kind);
// Whether anyone holds a lock on the file that would keep a save out.
bool lockedByAnyone(int fd);

// How long lockWholeFile waits; tests shorten it.
void setLockWaitForTesting(std::chrono::milliseconds wait);

} // namespace runtime

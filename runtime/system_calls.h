#pragma once

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace runtime {

// The system calls a save and the reading lock make, in one table, so that a
// test can fail or slow any one of them and see what the player is told.
struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fstat)(int fd, struct stat* st);
    int (*stat)(const char* path, struct stat* st);
    int (*lstat)(const char* path, struct stat* st);
    ssize_t (*readlink)(const char* path, char* buffer, std::size_t size);
    int (*lock)(int fd, int command, struct flock* lock); // fcntl with a lock
    ssize_t (*pread)(int fd, void* buffer, std::size_t size, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, std::size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    int (*fallocate)(int fd, int mode, off_t offset, off_t size);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*mkdir)(const char* path, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fchmod)(int fd, mode_t mode);
    ssize_t (*listxattr)(const char* path, char* names, std::size_t size);
    ssize_t (*flistxattr)(int fd, char* names, std::size_t size);
    ssize_t (*getxattr)(const char* path, const char* name, void* value, std::size_t size);
    int (*fsetxattr)(int fd, const char* name, const void* value, std::size_t size, int flags);
    int (*fremovexattr)(int fd, const char* name);
};

// A call again for as long as a signal interrupts it (EINTR).
template <typename Call, typename... Args> auto retried(Call call, Args... args)
{
    for (;;) {
        const auto result = call(args...);
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// The table in use; a test may change entries and must put them back.
SystemCalls& systemCalls();
// The real calls.
const SystemCalls& realSystemCalls();

} // namespace runtime

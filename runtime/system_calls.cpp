/*
 * Gathers the system calls used for saving in one table, so that callers reach them through
 * systemCalls() and an entry can be exchanged in one place. realSystemCalls() keeps the constant
 * table that forwards to the platform, and systemCalls() hands out a single changeable copy of it,
 * shared by the whole program. In the Emscripten build the functions defined here take the place
 * of the calls for extended attributes and reserved room.
 */
#include "runtime/system_calls.h"

#include <cerrno>
#include <cstdio>
#include <sys/xattr.h>
#include <unistd.h>

namespace runtime {

#ifdef __EMSCRIPTEN__
// The browser build's file system (node's, for its tests) keeps no extended
// attributes and reserves no room: each call says so, as a file system
// without them does on Linux.
namespace {
int unsupported()
{
    // Fails the way the real calls do, with -1 and the reason in errno, so callers need no branch
    // for this build.
    errno = EOPNOTSUPP;
    return -1;
}
int fallocate(int, int, off_t, off_t)
{
    return unsupported();
}
ssize_t listxattr(const char*, char*, std::size_t)
{
    return unsupported();
}
ssize_t flistxattr(int, char*, std::size_t)
{
    return unsupported();
}
ssize_t getxattr(const char*, const char*, void*, std::size_t)
{
    return unsupported();
}
int fsetxattr(int, const char*, const void*, std::size_t, int)
{
    return unsupported();
}
int fremovexattr(int, const char*)
{
    return unsupported();
}
} // namespace
#endif

const SystemCalls& realSystemCalls()
{
    // The entries add no retries: an interrupted pwrite returns -1 with EINTR, and writeAll
    // repeats it. fallocate and the xattr calls are named without "::" on purpose, so that the
    // functions above are found first under Emscripten and the system's elsewhere. The
    // initialisers must keep the order in which SystemCalls declares its members.
    static const SystemCalls calls {
        .open = [](const char* p, int f, mode_t m) { return ::open(p, f, m); },
        .fstat = [](int fd, struct stat* st) { return ::fstat(fd, st); },
        .stat = [](const char* p, struct stat* st) { return ::stat(p, st); },
        .lstat = [](const char* p, struct stat* st) { return ::lstat(p, st); },
        .readlink = [](const char* p, char* b, std::size_t n) { return ::readlink(p, b, n); },
        .lock = [](int fd, int c, struct flock* l) { return ::fcntl(fd, c, l); },
        .pread = [](int fd, void* b, std::size_t n, off_t o) { return ::pread(fd, b, n, o); },
        .pwrite
        = [](int fd, const void* b, std::size_t n, off_t o) { return ::pwrite(fd, b, n, o); },
        .fsync = [](int fd) { return ::fsync(fd); },
        .ftruncate = [](int fd, off_t n) { return ::ftruncate(fd, n); },
        .fallocate = [](int fd, int m, off_t o, off_t n) { return fallocate(fd, m, o, n); },
        .linkat = [](int fd, const char* from, int toFd, const char* to,
                      int f) { return ::linkat(fd, from, toFd, to, f); },
        .rename = [](const char* from, const char* to) { return std::rename(from, to); },
        .unlink = [](const char* p) { return ::unlink(p); },
        .mkdir = [](const char* p, mode_t m) { return ::mkdir(p, m); },
        .fchown = [](int fd, uid_t u, gid_t g) { return ::fchown(fd, u, g); },
        .fchmod = [](int fd, mode_t m) { return ::fchmod(fd, m); },
        .listxattr = [](const char* p, char* b, std::size_t n) { return listxattr(p, b, n); },
        .flistxattr = [](int fd, char* b, std::size_t n) { return flistxattr(fd, b, n); },
        .getxattr = [](const char* p, const char* name, void* v,
                        std::size_t n) { return getxattr(p, name, v, n); },
        .fsetxattr = [](int fd, const char* name, const void* v, std::size_t n,
                         int f) { return fsetxattr(fd, name, v, n, f); },
        .fremovexattr = [](int fd, const char* name) { return fremovexattr(fd, name); },
    };
    return calls;
}

SystemCalls& systemCalls()
{
    // Copied once, at the first call. A replaced entry stays in force for all later callers until
    // it is set back, for which realSystemCalls() still has the original; changing one is not
    // synchronised with threads that are using the table.
    static SystemCalls calls = realSystemCalls();
    return calls;
}

} // namespace runtime

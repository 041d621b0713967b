#include "runtime/file_save_write.h"

#include "runtime/file_lock.h"
#include "runtime/file_save_target.h"
#include "runtime/system_calls.h"
#include "runtime/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime::saving {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
}

std::string randomLetters()
{
    static constexpr char kLetters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t x = 0;
#ifdef __EMSCRIPTEN__
    // No getrandom there; getentropy draws from the same source.
    if (::getentropy(&x, sizeof x) != 0) {
#else
    if (::getrandom(&x, sizeof x, GRND_NONBLOCK) != ssize_t(sizeof x)) {
#endif
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        static std::uint64_t count = 0;
        x = std::uint64_t(now.tv_nsec) ^ (std::uint64_t(::getpid()) << 32)
            ^ (++count * 0x9E3779B97F4A7C15u);
    }
    std::string letters;
    for (int i = 0; i < 6; ++i, x /= 62)
        letters += kLetters[x % 62];
    return letters;
}

} // namespace

bool writeAll(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t n = sys().pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
        offset += n;
    }
    return true;
}

void syncFolderOf(const std::string& path, bool& synced)
{
    const UniqueFd fd(sys().open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    synced = fd.valid() && retried(sys().fsync, fd.get()) == 0;
}

std::string temporaryPrefix(const std::string& target)
{
    static constexpr std::string_view kMark = ".tovrandel-";
    std::string name = nameOf(target);
    name.resize(std::min<std::size_t>(name.size(), NAME_MAX - 1 - kMark.size() - 6));
    return folderOf(target) + "/." + name + std::string(kMark);
}

Temporary::Temporary(
    const std::string& folder, const std::string& prefix, mode_t mode, bool nameless)
    : prefix_(prefix)
{
    if (nameless) {
        fd_ = sys().open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            tryLockWholeFile(fd_, LockKind::Exclusive);
            return;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = prefix_ + randomLetters();
        fd_ = sys().open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ < 0) {
            if (errno == EEXIST)
                continue;
            path_.clear();
            return;
        }
        tryLockWholeFile(fd_, LockKind::Exclusive);
        // Taken away as abandoned before the lock: start again.
        struct stat st { };
        const bool known = sys().fstat(fd_, &st) == 0;
        if (known && st.st_nlink > 0)
            return;
        if (!known) {
            const int error = errno;
            sys().unlink(path_.c_str());
            ::close(fd_);
            fd_ = -1;
            path_.clear();
            errno = error;
            return;
        }
        ::close(fd_);
        fd_ = -1;
    }
    path_.clear();
    errno = EEXIST;
}

Temporary::~Temporary()
{
    const int error = errno;
    if (!path_.empty())
        sys().unlink(path_.c_str());
    if (fd_ >= 0)
        ::close(fd_);
    errno = error;
}

bool Temporary::name()
{
    if (!path_.empty())
        return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = prefix_ + randomLetters();
        if (sys().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0
            || (errno == ENOENT
                && sys().linkat(fd_, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)) {
            path_ = path;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool Temporary::renameTo(const std::string& target)
{
    if (sys().rename(path_.c_str(), target.c_str()) != 0)
        return false;
    path_.clear();
    return true;
}

} // namespace runtime::saving

#include "runtime/file_save.h"

#include "runtime/error.h"
#include "runtime/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace runtime {
namespace {

[[noreturn]] void cannotCreate(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht erstellt werden");
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symlinks leads to, which need not exist yet; the path
// itself when it is no symlink. The rename must happen beside that file,
// or it would replace the link instead.
std::string followLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st { };
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0)
            return path;
        target.resize(std::size_t(n));
        if (target.front() != '/')
            target = folderOf(path) + "/" + target;
        path = std::move(target);
    }
    return path; // a loop: opening it fails
}

bool writeAll(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
        offset += n;
    }
    return true;
}

// A new file beside the target under a name nothing else has: the target's
// name, shortened to leave room, and six random letters.
int makeTemporary(const std::string& target, mode_t mode, std::string& tempPath)
{
    static constexpr char kLetters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = nameOf(target);
    name.resize(std::min<std::size_t>(name.size(), NAME_MAX - 7));
    const std::string prefix = folderOf(target) + "/" + name + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t x = 0;
        if (::getrandom(&x, sizeof x, GRND_NONBLOCK) != ssize_t(sizeof x)) {
            timespec now {};
            ::clock_gettime(CLOCK_REALTIME, &now);
            x = std::uint64_t(now.tv_nsec) ^ (std::uint64_t(::getpid()) << 32)
                ^ (std::uint64_t(attempt) * 0x9E3779B97F4A7C15u);
        }
        tempPath = prefix;
        for (int i = 0; i < 6; ++i, x /= 62)
            tempPath += kLetters[x % 62];
        const int fd
            = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The names of a file's extended attributes; a file system without them
// has none. False when they cannot be listed.
template <typename List> bool attributeNames(List list, std::vector<std::string>& names)
{
    names.clear();
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::string buffer(std::size_t(size), '\0');
        const ssize_t n = list(buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == ERANGE) // grew meanwhile
                continue;
            return errno == ENOTSUP;
        }
        for (std::size_t at = 0; at < std::size_t(n);) {
            const std::size_t end = buffer.find('\0', at);
            names.push_back(buffer.substr(at, end - at));
            at = end == std::string::npos ? std::size_t(n) : end + 1;
        }
        return true;
    }
}

bool attributeValue(const std::string& path, const std::string& name, std::string& value)
{
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.assign(std::size_t(size), '\0');
        const ssize_t n = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (n >= 0) {
            value.resize(std::size_t(n));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// The target's extended attributes, and only those, on the temporary file;
// the ACLs are among them (system.posix_acl_access).
bool copyAttributes(const std::string& target, int tempFd)
{
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!attributeNames(
            [&](char* b, std::size_t n) { return ::listxattr(target.c_str(), b, n); }, wanted)
        || !attributeNames(
            [&](char* b, std::size_t n) { return ::flistxattr(tempFd, b, n); }, present))
        return false;
    // A default ACL of the folder may have given the new file one the
    // target does not have.
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()
            && ::fremovexattr(tempFd, name.c_str()) != 0)
            return false;
    std::string value;
    for (const std::string& name : wanted)
        if (!attributeValue(target, name, value)
            || ::fsetxattr(tempFd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    return true;
}

// The target's owner, group, mode and attributes on the temporary file;
// false when any of them cannot be kept, as when someone else's file is
// saved by an ordinary user.
bool takeIdentity(int tempFd, const std::string& target, const struct stat& old)
{
    struct stat st { };
    if (::fstat(tempFd, &st) != 0)
        return false;
    if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid)
        && ::fchown(tempFd, old.st_uid, old.st_gid) != 0)
        return false;
    // The mode last: a change of owner clears the set-id bits, and an ACL
    // sets the group bits.
    if (!copyAttributes(target, tempFd) || ::fchmod(tempFd, old.st_mode & 07777) != 0
        || ::fstat(tempFd, &st) != 0)
        return false;
    return st.st_uid == old.st_uid && st.st_gid == old.st_gid
        && (st.st_mode & 07777) == (old.st_mode & 07777);
}

// So the rename itself survives a power cut; the content is safe already.
void syncFolder(const std::string& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

enum class Outcome { Done, TryInPlace, Refused };

// The old file stays whole until the new one is complete on disk.
Outcome replace(const std::string& target, const struct stat* old, std::string_view bytes)
{
    // A new file gets the mode the umask or the folder's default ACL gives.
    std::string tempPath;
    const UniqueFd fd(makeTemporary(target, old ? 0600 : 0666, tempPath));
    if (!fd.valid())
        return old ? Outcome::TryInPlace : Outcome::Refused;
    const auto discard = [&](Outcome outcome) {
        ::unlink(tempPath.c_str());
        return outcome;
    };
    if (old && !takeIdentity(fd.get(), target, *old))
        return discard(Outcome::TryInPlace);
    if (!writeAll(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0) {
        const bool noRoom = errno == ENOSPC || errno == EDQUOT;
        return discard(old && noRoom ? Outcome::TryInPlace : Outcome::Refused);
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0)
        return discard(old ? Outcome::TryInPlace : Outcome::Refused);
    syncFolder(folderOf(target));
    return Outcome::Done;
}

// Room for size bytes of the file, taken before any old byte is touched.
bool reserve(int fd, off_t oldSize, std::size_t size)
{
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // No fallocate here. The old bytes have their room already; zeros past
    // them take the rest, and are cut off again when it is not there.
    if (off_t(size) <= oldSize)
        return true;
    if (writeAll(fd, std::string(size - std::size_t(oldSize), '\0'), oldSize) && ::fsync(fd) == 0)
        return true;
    [[maybe_unused]] const int ignored = ::ftruncate(fd, oldSize); // the old bytes are intact
    return false;
}

bool overwriteInPlace(const std::string& target, std::string_view bytes)
{
    // Not blocking, should a FIFO have taken the file's place meanwhile.
    const UniqueFd fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st { };
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)
        || (st.st_mode & S_IWUSR) == 0)
        return false;
    return reserve(fd.get(), st.st_size, bytes.size()) && writeAll(fd.get(), bytes, 0)
        && ::ftruncate(fd.get(), off_t(bytes.size())) == 0 && ::fsync(fd.get()) == 0;
}

} // namespace

void saveFile(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        cannotCreate(path);
    const std::string target = followLinks(path);
    struct stat st { };
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        cannotCreate(path);
    // Root may write anything; the game still keeps its hands off files
    // marked read-only and off devices, FIFOs and folders.
    if (exists && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0))
        cannotCreate(path);
    // A replacement would leave the other names with the old content.
    Outcome outcome = exists && st.st_nlink > 1 ? Outcome::TryInPlace
                                                : replace(target, exists ? &st : nullptr, bytes);
    if (outcome == Outcome::TryInPlace && overwriteInPlace(target, bytes))
        outcome = Outcome::Done;
    if (outcome != Outcome::Done)
        cannotCreate(path);
}

} // namespace runtime

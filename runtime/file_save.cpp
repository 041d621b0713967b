#include "runtime/file_save.h"

#include "runtime/error.h"
#include "runtime/file_lock.h"
#include "runtime/system_calls.h"
#include "runtime/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace runtime {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
}

[[noreturn]] void cannotCreate(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht erstellt werden");
}

[[noreturn]] void busy(const std::string& path)
{
    throw FileError("Datei " + path
        + " wird gerade von einem anderen Programm gespeichert und bleibt unverändert");
}

[[noreturn]] void incomplete(const std::string& path, const std::string& copy)
{
    if (copy.empty())
        throw FileError("Datei " + path + " ist möglicherweise unvollständig");
    throw FileError("Datei " + path
        + " ist möglicherweise unvollständig. Der alte Spielstand liegt in " + copy);
}

[[noreturn]] void notSafe(const std::string& path)
{
    throw FileError("Datei " + path
        + " enthält den neuen Spielstand, ist aber vielleicht noch nicht sicher gespeichert");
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

bool noRoom(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Errors that say a replacement cannot keep the file as it is, or cannot
// be made here at all; any other error may mean a failing disk, which
// writing in place would only make worse.
bool cannotKeep(int error)
{
    return error == EACCES || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP
        || error == EXDEV || error == EBUSY || error == ETXTBSY || error == EMLINK;
}

// The rule the kernel's protected_symlinks applies to the links it follows:
// in a sticky folder that all may write, only a link of the saver's own or
// of the folder's owner is trusted. Another user could have planted it to
// make this save overwrite a file of the saver's choosing.
bool planted(const std::string& link, const struct stat& linkStat)
{
    struct stat folder { };
    if (sys().stat(folderOf(link).c_str(), &folder) != 0)
        return true;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && linkStat.st_uid != ::geteuid() && linkStat.st_uid != folder.st_uid;
}

// The file a chain of symlinks leads to, which need not exist yet; the path
// itself when it is no symlink. The rename must happen beside that file,
// or it would replace the link instead.
std::string followLinks(const std::string& given)
{
    std::string path = given;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st { };
        if (sys().lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        if (planted(path, st))
            cannotCreate(given);
        std::string target(PATH_MAX, '\0');
        const ssize_t n = sys().readlink(path.c_str(), target.data(), target.size());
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
    synced = fd.valid() && sys().fsync(fd.get()) == 0;
}

std::string randomLetters()
{
    static constexpr char kLetters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t x = 0;
    if (::getrandom(&x, sizeof x, GRND_NONBLOCK) != ssize_t(sizeof x)) {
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

// A hidden name that says whose it is, so that a later save can tell the
// temporary files of saves that died from any of the player's own.
std::string temporaryPrefix(const std::string& target)
{
    static constexpr std::string_view kMark = ".tovrandel-";
    std::string name = nameOf(target);
    name.resize(std::min<std::size_t>(name.size(), NAME_MAX - 1 - kMark.size() - 6));
    return folderOf(target) + "/." + name + std::string(kMark);
}

// Temporary files whose save is gone, of the prefixes given, all in one
// folder: every running save holds a lock on its own.
void removeAbandoned(std::initializer_list<std::string> prefixes)
{
    const std::string folder = folderOf(*prefixes.begin());
    std::vector<std::string> starts;
    for (const std::string& prefix : prefixes)
        starts.push_back(nameOf(prefix));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (std::none_of(starts.begin(), starts.end(), [&](const std::string& start) {
                return name.size() == start.size() + 6 && name.starts_with(start);
            }))
            continue;
        const std::string path = folder + "/" + std::string(name);
        const UniqueFd fd(
            sys().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
        struct stat st { };
        if (fd.valid() && sys().fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && !lockedByAnyone(fd.get()))
            sys().unlink(path.c_str());
    }
    ::closedir(dir);
}

// A file in the folder with no name yet, where the file system allows:
// should the save die, nothing is left. Elsewhere one under a temporary
// name, locked, so that no later save takes it for abandoned.
class Temporary {
public:
    Temporary(const std::string& folder, const std::string& prefix, mode_t mode, bool nameless)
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
            fd_ = sys().open(
                path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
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
    ~Temporary()
    {
        const int error = errno;
        if (!path_.empty())
            sys().unlink(path_.c_str());
        if (fd_ >= 0)
            ::close(fd_);
        errno = error;
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Gives a nameless file its temporary name, just before the rename.
    bool name()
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

    // Under its final name: nothing to remove any more.
    bool renameTo(const std::string& target)
    {
        if (sys().rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    std::string prefix_;
    std::string path_;
    int fd_ = -1;
};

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
        const ssize_t size = sys().getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.assign(std::size_t(size), '\0');
        const ssize_t n = sys().getxattr(path.c_str(), name.c_str(), value.data(), value.size());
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
            [&](char* b, std::size_t n) { return sys().listxattr(target.c_str(), b, n); }, wanted)
        || !attributeNames(
            [&](char* b, std::size_t n) { return sys().flistxattr(tempFd, b, n); }, present))
        return false;
    // A default ACL of the folder may have given the new file one the
    // target does not have.
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()
            && sys().fremovexattr(tempFd, name.c_str()) != 0)
            return false;
    std::string value;
    for (const std::string& name : wanted)
        if (!attributeValue(target, name, value)
            || sys().fsetxattr(tempFd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    return true;
}

// The target's owner, group, mode and attributes on the temporary file;
// false when any of them cannot be kept, as when someone else's file is
// saved by an ordinary user.
bool takeIdentity(int tempFd, const std::string& target, const struct stat& old)
{
    struct stat st { };
    if (sys().fstat(tempFd, &st) != 0)
        return false;
    if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid)
        && sys().fchown(tempFd, old.st_uid, old.st_gid) != 0)
        return false;
    // The mode last: a change of owner clears the set-id bits, and an ACL
    // sets the group bits.
    if (!copyAttributes(target, tempFd) || sys().fchmod(tempFd, old.st_mode & 07777) != 0
        || sys().fstat(tempFd, &st) != 0)
        return false;
    if (st.st_uid == old.st_uid && st.st_gid == old.st_gid
        && (st.st_mode & 07777) == (old.st_mode & 07777))
        return true;
    errno = EPERM;
    return false;
}

enum class Outcome {
    Done,
    NotSynced, // renamed, but the folder's sync failed
    InPlace, // a replacement could not keep the file as it is
    InPlaceNoRoom, // no room for a second copy here
    Refused,
};

Outcome inPlaceOr(const struct stat* old, int error, Outcome otherwise = Outcome::Refused)
{
    if (!old)
        return Outcome::Refused;
    if (noRoom(error))
        return Outcome::InPlaceNoRoom;
    return cannotKeep(error) ? Outcome::InPlace : otherwise;
}

// The old file stays whole until the new one is complete on disk.
Outcome replace(const std::string& target, const struct stat* old, std::string_view bytes)
{
    const std::string prefix = temporaryPrefix(target);
    // Those of a copy kept aside too: a save that died while copying left it.
    removeAbandoned({ prefix, temporaryPrefix(target + ".sicherung") });
    // A new file gets the mode the umask or the folder's default ACL gives.
    Temporary temp(folderOf(target), prefix, old ? 0600 : 0666, true);
    if (!temp.valid())
        return inPlaceOr(old, errno);
    if (old && !takeIdentity(temp.fd(), target, *old)) {
        const int error = errno;
        // Attributes the new file cannot take are no fault of the disk.
        return inPlaceOr(
            old, error, error == EIO || error == EROFS ? Outcome::Refused : Outcome::InPlace);
    }
    if (!writeAll(temp.fd(), bytes, 0) || sys().fsync(temp.fd()) != 0 || !temp.name())
        return old && noRoom(errno) ? Outcome::InPlaceNoRoom : Outcome::Refused;
    if (!temp.renameTo(target))
        return inPlaceOr(old, errno);
    // So the rename itself survives a power cut; the content is safe already.
    bool synced = false;
    syncFolderOf(target, synced);
    return synced ? Outcome::Done : Outcome::NotSynced;
}

// $XDG_STATE_HOME/tovrandel, made if need be; empty when it cannot be.
std::string stateFolder()
{
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/state";
    } else {
        return "";
    }
    const std::string folder = base + "/tovrandel";
    // Each missing level, as mkdir -p does.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        if (sys().mkdir(folder.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST)
            return "";
        if (end == std::string::npos)
            break;
    }
    return folder;
}

enum class Copy { Made, KeptEarlier, Failed };

// The old content, whole and synced, under copyPath; a copy left by an
// earlier save that died is kept, since the file may be torn since.
Copy copyTo(const std::string& copyPath, int source, bool keepEarlier)
{
    // Half copies of saves that died go even when an earlier copy is kept.
    const std::string prefix = temporaryPrefix(copyPath);
    removeAbandoned({ prefix });
    struct stat st { };
    if (sys().lstat(copyPath.c_str(), &st) == 0) {
        // Only a copy of our own: a link or someone else's file here could
        // send the old game anywhere. An empty one is what a power cut
        // makes of a copy not yet synced.
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
            return Copy::Failed;
        if (keepEarlier && st.st_size > 0)
            return Copy::KeptEarlier;
        if (sys().unlink(copyPath.c_str()) != 0)
            return Copy::Failed;
    } else if (errno != ENOENT) {
        return Copy::Failed;
    }
    // Under its name only once whole, so that no half copy is ever taken
    // for one. A temporary name costs less than a nameless file here: the
    // copy is removed again at once.
    Temporary copy(folderOf(copyPath), prefix, 0600, false);
    if (!copy.valid())
        return Copy::Failed;
    std::vector<char> buffer(65536);
    for (off_t at = 0;;) {
        const ssize_t n = sys().pread(source, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Copy::Failed;
        if (n == 0)
            break;
        if (!writeAll(copy.fd(), std::string_view(buffer.data(), std::size_t(n)), at))
            return Copy::Failed;
        at += n;
    }
    // Renamed before the sync, which then takes the name along: on most
    // file systems the folder's sync finds nothing left to do.
    if (!copy.name() || !copy.renameTo(copyPath))
        return Copy::Failed;
    bool synced = false;
    if (sys().fsync(copy.fd()) == 0)
        syncFolderOf(copyPath, synced);
    if (!synced) {
        sys().unlink(copyPath.c_str());
        return Copy::Failed;
    }
    return Copy::Made;
}

struct KeptCopy {
    std::string path; // empty when none could be made
    bool fresh = false; // made by this save
};

// Beside the file, or where the folder takes no new file or has no room,
// in the state folder.
KeptCopy keepAside(const std::string& target, int source, bool roomBeside)
{
    if (roomBeside) {
        const std::string beside = target + ".sicherung";
        if (const Copy c = copyTo(beside, source, true); c != Copy::Failed)
            return { beside, c == Copy::Made };
    }
    // Files of the same name from other folders share this place, so an
    // earlier copy here is not kept.
    if (const std::string folder = stateFolder(); !folder.empty()) {
        const std::string aside = folder + "/" + nameOf(target) + ".sicherung";
        if (copyTo(aside, source, false) == Copy::Made)
            return { aside, true };
    }
    return {};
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

void removeCopy(const KeptCopy& copy)
{
    if (!copy.path.empty())
        sys().unlink(copy.path.c_str());
}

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

} // namespace

void saveFile(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        cannotCreate(path);
    const std::string target = followLinks(path);
    // Opened for reading too, for the copy kept aside; not blocking, should
    // a FIFO have taken the file's place, and never through a link put there
    // since it was followed.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = -1;
    struct stat st { };
    for (int round = 0;; ++round) {
        fd = sys().open(target.c_str(), O_RDWR | flags, 0);
        if (fd < 0 && errno == EACCES)
            fd = sys().open(target.c_str(), O_WRONLY | flags, 0);
        if (fd < 0)
            break;
        // Root may write anything; the game still keeps its hands off files
        // marked read-only and off devices, FIFOs and folders.
        if (sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
            ::close(fd);
            cannotCreate(path);
        }
        if (lockWholeFile(fd, LockKind::Exclusive) == LockResult::Busy) {
            ::close(fd);
            busy(path);
        }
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
    // A replacement would leave the other names with the old content.
    const Outcome outcome = old && st.st_nlink > 1 ? Outcome::InPlace : replace(target, old, bytes);
    switch (outcome) {
    case Outcome::Done:
        // A copy that a save of this file left when it died.
        if (old)
            sys().unlink((target + ".sicherung").c_str());
        return;
    case Outcome::NotSynced:
        notSafe(path);
    case Outcome::InPlace:
    case Outcome::InPlaceNoRoom:
        overwriteInPlace(path, target, file.get(), st, bytes, outcome == Outcome::InPlace);
        return;
    case Outcome::Refused:
        break;
    }
    cannotCreate(path);
}

} // namespace runtime

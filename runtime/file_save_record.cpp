/*
 * Keeps the records of saves in place on POSIX systems and decides from them whether a file is
 * torn. A record is found by device and inode, so the stat handed in must belong to the very file
 * meant. interruptedSave checks the path and then weighs the content against the record;
 * forgetRecord never looks at the content. Hashing goes through pread, so a caller's descriptor
 * keeps its position.
 */
#include "runtime/file_save_record.h"

#include "runtime/file_save_cleanup.h"
#include "runtime/file_save_target.h"
#include "runtime/file_save_write.h"
#include "runtime/system_calls.h"
#include "runtime/unique_fd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace runtime::saving {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
}

// A record is a few hundred bytes; more is no record of ours.
constexpr std::size_t kMaxRecord = 3 * PATH_MAX;

bool readSmall(const std::string& path, std::string& text)
{
    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO lies there; O_NOFOLLOW refuses
    // a symbolic link as the last part of the path.
    const UniqueFd fd(sys().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!fd.valid())
        return false;
    text.assign(kMaxRecord + 1, '\0');
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n
            = retried(sys().pread, fd.get(), text.data() + at, text.size() - at, off_t(at));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        at += std::size_t(n);
    }
    text.resize(at);
    // The buffer has one byte more than a record may have, so a file past the limit shows itself
    // and is refused instead of being cut.
    return at <= kMaxRecord;
}

} // namespace

std::string stateFolder(bool make)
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
    // Without make, nothing is looked up on disk: the folder may be missing, and reading a record
    // there then simply fails.
    if (!make || sys().mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return folder;
    // Each missing level, as mkdir -p does.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        // For /home/x/.local/state/tovrandel this tries /home, then /home/x and so on; the last
        // round has end at npos, so substr gives the whole path.
        if (sys().mkdir(folder.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST)
            return "";
        if (end == std::string::npos)
            break;
    }
    return folder;
}

std::string identityOf(const struct stat& st)
{
    return std::to_string(std::uint64_t(st.st_dev)) + "-"
        + std::to_string(std::uint64_t(st.st_ino));
}

std::string fullPathOf(const std::string& target)
{
    if (target.starts_with('/'))
        return target;
    std::string folder(PATH_MAX, '\0');
    if (!::getcwd(folder.data(), folder.size()))
        return target;
    folder.resize(folder.find('\0'));
    return (folder == "/" ? "" : folder) + "/" + target;
}

std::string pathOfOpenFile(int fd, const std::string& fallback)
{
    std::string path(2 * PATH_MAX, '\0');
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = sys().readlink(link.c_str(), path.data(), path.size());
    // readlink neither ends the text with a zero nor reports a cut, so a full buffer counts as
    // failure. Pipes and sockets give names without a leading slash.
    if (n <= 0 || std::size_t(n) >= path.size() || path[0] != '/')
        return fullPathOf(fallback);
    path.resize(std::size_t(n));
    return path;
}

bool hashFile(int fd, std::uint64_t& size, std::uint64_t& hash)
{
    Hasher hasher;
    std::vector<char> buffer(65536);
    off_t at = 0;
    for (;;) {
        const ssize_t n = retried(sys().pread, fd, buffer.data(), buffer.size(), at);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        hasher.add(std::string_view(buffer.data(), std::size_t(n)));
        at += n;
    }
    size = std::uint64_t(at);
    hash = hasher.value;
    return true;
}

bool holds(const std::string& path, std::uint64_t size, std::uint64_t hash)
{
    const UniqueFd fd(sys().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    std::uint64_t n = 0;
    std::uint64_t h = 0;
    return fd.valid() && hashFile(fd.get(), n, h) && n == size && h == hash;
}

std::string recordPath(const std::string& stateFolder, const struct stat& st)
{
    return stateFolder + "/" + recordName(identityOf(st));
}

bool readRecord(const std::string& path, Record& record)
{
    std::string text;
    return readSmall(path, text) && parseRecord(text, record);
}

bool writeRecord(const std::string& path, const Record& record)
{
    Temporary temp(folderOf(path), temporaryPrefix(path), 0600, false);
    bool synced = false;
    // The sync comes before the rename so that the final name never leads to unwritten content.
    // When only the folder's sync fails, the result is false although the record already stands at
    // path.
    if (temp.valid() && writeAll(temp.fd(), recordText(record), 0)
        && retried(sys().fsync, temp.fd()) == 0 && temp.renameTo(path))
        syncFolderOf(path, synced);
    return synced;
}

void removeRecord(const std::string& path)
{
    sys().unlink(path.c_str());
}

bool interruptedSave(int fd, const struct stat& st, const std::string& path, Record& record)
{
    const std::string folder = stateFolder(false);
    if (folder.empty())
        return false;
    const std::string recordAt = recordPath(folder, st);
    if (!readRecord(recordAt, record) || !record.isOf(pathOfOpenFile(fd, path), st.st_nlink))
        return false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    if (!hashFile(fd, size, hash))
        return false; // the read itself then fails and says so
    // Say the old game had 100 bytes and the new one has 120: a file of 100 bytes with some new
    // ones among them matches oldSize but not oldHash, so it counts as torn.
    if (!record.whole(size, hash))
        return true;
    // The save wrote all, or nothing yet, and died before it could say so:
    // the copy holds nothing the file does not.
    sys().unlink(record.copy.c_str());
    removeRecord(recordAt);
    return false;
}

void forgetRecord(const struct stat& old, const std::string& oldPath)
{
    const std::string folder = stateFolder(false);
    if (folder.empty())
        return;
    const std::string path = recordPath(folder, old);
    Record record;
    if (!readRecord(path, record) || !record.isOf(oldPath, old.st_nlink))
        return;
    // The copy goes first: a stop between the two steps leaves a record without a copy, not a copy
    // that no record names.
    sys().unlink(record.copy.c_str());
    removeRecord(path);
}

void cleanStateFolder()
{
    const std::string folder = stateFolder(false);
    if (!folder.empty())
        removeAbandonedIn(folder);
}

} // namespace runtime::saving

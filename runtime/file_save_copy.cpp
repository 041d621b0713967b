#include "runtime/file_save_copy.h"

#include "runtime/file_save_cleanup.h"
#include "runtime/file_save_target.h"
#include "runtime/file_save_write.h"
#include "runtime/system_calls.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace runtime::saving {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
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

} // namespace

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

void removeCopy(const KeptCopy& copy)
{
    if (!copy.path.empty())
        sys().unlink(copy.path.c_str());
}

} // namespace runtime::saving

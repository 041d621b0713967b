#include "runtime/file_save_copy.h"

#include "runtime/file_save_cleanup.h"
#include "runtime/file_save_names.h"
#include "runtime/file_save_record.h"
#include "runtime/file_save_target.h"
#include "runtime/file_save_write.h"
#include "runtime/system_calls.h"

#include <cerrno>
#include <climits>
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

// The old content, whole and synced, under copyPath.
bool copyTo(const std::string& copyPath, int source)
{
    // Half copies of saves that died.
    const std::string prefix = temporaryPrefix(copyPath);
    removeAbandoned({ prefix });
    struct stat st { };
    if (sys().lstat(copyPath.c_str(), &st) == 0) {
        // Only a copy of our own: a link or someone else's file here could
        // send the old game anywhere.
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    // Under its name only once whole, so that no half copy is ever taken
    // for one. A temporary name costs less than a nameless file here: the
    // copy is removed again at once.
    Temporary copy(folderOf(copyPath), prefix, 0600, false);
    if (!copy.valid())
        return false;
    std::vector<char> buffer(65536);
    for (off_t at = 0;;) {
        const ssize_t n = retried(sys().pread, source, buffer.data(), buffer.size(), at);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!writeAll(copy.fd(), std::string_view(buffer.data(), std::size_t(n)), at))
            return false;
        at += n;
    }
    // Renamed before the sync, which then takes the name along: on most
    // file systems the folder's sync finds nothing left to do.
    if (!copy.name() || !copy.renameTo(copyPath))
        return false;
    bool synced = false;
    if (retried(sys().fsync, copy.fd()) == 0)
        syncFolderOf(copyPath, synced);
    if (!synced) {
        sys().unlink(copyPath.c_str());
        return false;
    }
    return true;
}

} // namespace

std::string copyBeside(const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string name = copyNameBeside(nameOf(target), NAME_MAX);
    return target.find('/') == std::string::npos ? name
                                                 : (folder == "/" ? "" : folder) + "/" + name;
}

std::string keepAside(const std::string& target, int source, const struct stat& st, bool roomBeside,
    const std::string& stateFolder)
{
    if (roomBeside) {
        const std::string beside = copyBeside(target);
        if (copyTo(beside, source))
            return fullPathOf(beside);
    }
    // Each file has a name of its own here: two files of one name in
    // different folders never share a copy.
    const std::string full = fullPathOf(target);
    const std::string aside
        = stateFolder + "/" + copyNameInState(nameOf(target), full, identityOf(st), NAME_MAX);
    return copyTo(aside, source) ? aside : "";
}

} // namespace runtime::saving

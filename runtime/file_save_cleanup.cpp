/*
 * Deletes temporary files left by dead saves. Both entry points differ only in how they match
 * names; they pass that test to one folder scan, which opens each match and unlinks it if it is a
 * regular file of the effective user with no lock on it. Failures are skipped silently, so a
 * leftover may stay.
 */
#include "runtime/file_save_cleanup.h"

#include "runtime/file_lock.h"
#include "runtime/file_save_target.h"
#include "runtime/system_calls.h"
#include "runtime/unique_fd.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace runtime::saving {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
}

// Those of the folder's files whose names match, removed where they are the
// player's own regular files that no running save holds.
template <typename Match> void removeUnheld(const std::string& folder, Match match)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!match(name))
            continue;
        const std::string path = folder + "/" + std::string(name);
        // A symlink fails to open and is skipped, and a FIFO cannot block the scan.
        const UniqueFd fd(
            sys().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
        struct stat st { };
        if (fd.valid() && sys().fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && !lockedByAnyone(fd.get()))
            sys().unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

void removeAbandoned(std::initializer_list<std::string> prefixes)
{
    std::vector<std::string> starts;
    for (const std::string& prefix : prefixes)
        starts.push_back(nameOf(prefix));
    // The first prefix alone gives the folder, so the list must not be empty.
    removeUnheld(folderOf(*prefixes.begin()), [&](std::string_view name) {
        return std::any_of(starts.begin(), starts.end(), [&](const std::string& start) {
            return name.size() == start.size() + 6 && name.starts_with(start);
        });
    });
}

void removeAbandonedIn(const std::string& folder)
{
    static constexpr std::string_view kMark = ".tovrandel-";
    // The size test keeps the subtraction from wrapping: ".x.tovrandel-Ab12Cd" has 19 characters,
    // more than 11 + 6, and the mark is looked for at 19 - 6 - 11 = 2.
    removeUnheld(folder, [](std::string_view name) {
        return name.starts_with('.') && name.size() > kMark.size() + 6
            && name.substr(name.size() - 6 - kMark.size(), kMark.size()) == kMark;
    });
}

} // namespace runtime::saving

#include "runtime/file_save_target.h"

#include "runtime/file_save_messages.h"
#include "runtime/system_calls.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime::saving {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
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

} // namespace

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

// The rename must happen beside the file a link leads to, or it would
// replace the link instead.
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

} // namespace runtime::saving

#include "runtime/file_save_identity.h"

#include "runtime/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace runtime::saving {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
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

} // namespace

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

} // namespace runtime::saving

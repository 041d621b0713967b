#include "runtime/file_save_replace.h"

#include "runtime/file_save_cleanup.h"
#include "runtime/file_save_copy.h"
#include "runtime/file_save_identity.h"
#include "runtime/file_save_target.h"
#include "runtime/file_save_write.h"
#include "runtime/system_calls.h"

#include <cerrno>

namespace runtime::saving {
namespace {

const SystemCalls& sys()
{
    return systemCalls();
}

bool noRoom(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Errors that say a replacement cannot keep the file as it is, or cannot
// be made here at all (a temporary name past the limit of a long path
// among them); any other error may mean a failing disk, which
// writing in place would only make worse.
bool cannotKeep(int error)
{
    return error == EACCES || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP
        || error == EXDEV || error == EBUSY || error == ETXTBSY || error == EMLINK
        || error == ENAMETOOLONG;
}

Outcome inPlaceOr(const struct stat* old, int error, Outcome otherwise = Outcome::Refused)
{
    if (!old)
        return Outcome::Refused;
    if (noRoom(error))
        return Outcome::InPlaceNoRoom;
    return cannotKeep(error) ? Outcome::InPlace : otherwise;
}

} // namespace

Outcome replace(const std::string& target, const struct stat* old, std::string_view bytes)
{
    const std::string prefix = temporaryPrefix(target);
    // Those of a copy kept aside too: a save that died while copying left it.
    removeAbandoned({ prefix, temporaryPrefix(copyBeside(target)) });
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
    if (!writeAll(temp.fd(), bytes, 0) || retried(sys().fsync, temp.fd()) != 0)
        return old && noRoom(errno) ? Outcome::InPlaceNoRoom : Outcome::Refused;
    if (!temp.name())
        return inPlaceOr(old, errno);
    if (!temp.renameTo(target))
        return inPlaceOr(old, errno);
    // So the rename itself survives a power cut; the content is safe already.
    bool synced = false;
    syncFolderOf(target, synced);
    return synced ? Outcome::Done : Outcome::NotSynced;
}

} // namespace runtime::saving

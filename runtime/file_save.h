#pragma once

#include <string>
#include <string_view>

namespace runtime {

// Gives the file the bytes as its whole content, in one of two ways:
// - replace: a temporary file beside the target, given the target's owner,
//   group, mode and extended attributes (ACLs among them), synced and
//   renamed over it. Used for new files and wherever it keeps all of that.
// - overwrite in place: the room is reserved first, then the bytes are
//   written from the start, the file cut to their length and synced. Used
//   for a file of several names, one whose owner, group or attributes a
//   replacement could not keep, one beside which no file can be made, and
//   when there is no room for a second copy. It keeps the inode and so the
//   links, owner, permissions and attributes.
// A symlink is followed to the file it names. An existing target that is
// not a regular file or has no owner write permission is refused, for root
// too. Every foreseeable failure leaves the old content as it was and
// throws FileError "Datei %s kann nicht erstellt werden".
void saveFile(const std::string& path, std::string_view bytes);

} // namespace runtime

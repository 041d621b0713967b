#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

// The second way of saving: the bytes written over the file itself, which
// keeps its inode and so its links, owner, permissions and attributes.
namespace runtime::saving {

// fd is target, open for writing (and reading, for the copy kept aside),
// locked, st its stat; path is the name the player gave. The old content is
// kept aside first (beside the file where roomBeside) and a record of the
// save left in the state folder, both durably; then the room is reserved,
// the bytes written from the start, the file cut to their length and
// synced, and the copy and the record removed. A record an earlier save left
// over a torn file keeps its copy, the last whole game, until then.
void overwriteInPlace(const std::string& path, const std::string& target, int fd,
    const struct stat& st, std::string_view bytes, bool roomBeside);

} // namespace runtime::saving

#pragma once

#include <string>
#include <sys/stat.h>

// The old game kept aside before a save writes over the file in place.
namespace runtime::saving {

// The copy's place beside target: "<target>.sicherung", shortened with a
// hash where the name would pass the limit.
std::string copyBeside(const std::string& target);

// The whole content of source (target, of stat st), synced, as the copy
// beside the file, or where the folder takes no new file or has no room
// (roomBeside false, or the copy beside failing) in the state folder, under
// a name of this file's alone. A copy of ours already there is replaced:
// whether it still held anything was the record's to say. Gives the copy's
// full path, empty when none could be made.
std::string keepAside(const std::string& target, int source, const struct stat& st, bool roomBeside,
    const std::string& stateFolder);

} // namespace runtime::saving

#pragma once

#include <string>

// The old game kept aside before a save writes over the file in place.
namespace runtime::saving {

struct KeptCopy {
    std::string path; // empty when none could be made
    bool fresh = false; // made by this save
};

// The whole content of source, synced, as "<target>.sicherung" beside the
// file, or where the folder takes no new file or has no room (roomBeside
// false, or the copy beside failing), in $XDG_STATE_HOME/tovrandel. A copy
// beside that an earlier save left when it died is kept, since the file may
// be torn since.
KeptCopy keepAside(const std::string& target, int source, bool roomBeside);

// Once the new game is on disk.
void removeCopy(const KeptCopy& copy);

} // namespace runtime::saving

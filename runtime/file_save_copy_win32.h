#pragma once

// Windows only: the old game kept aside before a save writes over the file
// in place.

#include <string>
#include <windows.h>

namespace runtime::saving {

// The copy's place beside target: "<target>.sicherung", shortened with a
// hash where the name would pass the limit.
std::wstring copyBeside(const std::wstring& target);

// The whole of file (target, of that identity), flushed, as the copy
// beside it, or where the folder takes no new file or has no room, in the
// state folder under a name of this file's alone. A copy of that name is
// replaced: whether it still held anything was the record's to say. Gives
// the copy's full name, empty when none could be made.
std::wstring keepAside(HANDLE file, const std::wstring& target, const std::string& identity,
    const std::wstring& stateFolder);

} // namespace runtime::saving

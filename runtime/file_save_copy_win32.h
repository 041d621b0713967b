#pragma once

// Windows only: the old game kept aside before a save writes over the file
// in place.

#include <string>
#include <windows.h>

namespace runtime::saving {

// The whole of file, synced, as "<target>.sicherung" beside it, or in the
// game's own folder of the user's local data where the file's folder takes
// no new file or has no room; those there are shared by files of one name. A
// copy beside the file that a failed save left is the old game still, as the
// file itself may be torn: it stays as it is. Gives the copy's name (copy)
// and the name shown to the player (shownName, beside the name the player
// gave), whether this save made it, or false when no copy could be made.
bool keepAside(HANDLE file, const std::string& path, const std::wstring& target, std::wstring& copy,
    std::string& shownName, bool& made);

} // namespace runtime::saving

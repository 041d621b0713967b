#pragma once

// Windows only: the second way of saving, the bytes written over the file
// itself.

#include <string>
#include <string_view>

namespace runtime::saving {

// For a file of several names, and where a replacement could not keep what
// the file is: the bytes go into the file itself, the old game kept aside
// and a record of the save left in the state folder until the new one is
// on disk. path is the name the player gave, target the file behind it.
void overwriteInPlace(const std::string& path, const std::wstring& target, std::string_view bytes);

} // namespace runtime::saving

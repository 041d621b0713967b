#pragma once

// Windows only: which file a save writes, the one behind the name's link.

#include <string>
#include <windows.h>

namespace runtime::saving {

// How a save opens the target and its kin: others may go on reading,
// writing and renaming them.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The full name of the file a link leads to, which must exist.
bool followLink(std::wstring& target);

} // namespace runtime::saving

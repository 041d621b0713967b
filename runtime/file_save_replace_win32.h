#pragma once

// Windows only: the first way of saving, a new file, whole on disk, put in
// the target's place.

#include <string>
#include <string_view>
#include <windows.h>

namespace runtime::saving {

enum class Outcome { Done, TryInPlace, Refused };

// The bytes as target's whole content; attributes are the target's, null
// when there is none yet. The old file stays whole until the new one is
// complete on disk; where the replacement cannot be made, says whether to
// write in place instead.
Outcome replace(const std::wstring& target, const DWORD* attributes, std::string_view bytes);

} // namespace runtime::saving

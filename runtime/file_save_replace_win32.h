#pragma once

// Windows only: the first way of saving, a new file, whole on disk, put in
// the target's place.

#include "runtime/win32_file.h"

#include <string>
#include <string_view>

namespace runtime::saving {

enum class Outcome { Done, TryInPlace, Refused };

// The bytes as target's whole content; attributes are the target's, null
// when there is none yet. The old file stays whole until the new one is
// complete on disk; where the replacement cannot be made, says whether to
// write in place instead. guard, the target's handle that holds the save's
// lock, is closed just before the rename, as no open file can be renamed
// over (under Wine not even one shared for deleting); a new save then
// waits for the lock as before, and the last rename wins.
Outcome replace(const std::wstring& target, const DWORD* attributes, std::string_view bytes,
    win32::Handle& guard);

} // namespace runtime::saving

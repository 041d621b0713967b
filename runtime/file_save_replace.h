#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

// The first way of saving: a new file, whole on disk, renamed over the
// target.
namespace runtime::saving {

enum class Outcome {
    Done,
    NotSynced, // renamed, but the folder's sync failed
    InPlace, // a replacement could not keep the file as it is
    InPlaceNoRoom, // no room for a second copy here
    Refused,
};

// The bytes as target's whole content; old is the stat of the target, null
// when there is none yet. The old file stays whole until the new one is
// complete on disk; where the replacement cannot be made, says whether to
// write in place instead.
Outcome replace(const std::string& target, const struct stat* old, std::string_view bytes);

} // namespace runtime::saving

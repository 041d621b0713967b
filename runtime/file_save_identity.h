#pragma once

#include <string>
#include <sys/stat.h>

// What makes a replacement the same file to its owner: owner, group, mode
// and extended attributes.
namespace runtime::saving {

// Those of target (old is its stat) on the temporary file; false with errno
// set when any of them cannot be kept, as when someone else's file is saved
// by an ordinary user.
bool takeIdentity(int tempFd, const std::string& target, const struct stat& old);

} // namespace runtime::saving

#pragma once

#include <string>

// Which file a save writes: the one behind the name's links, and its folder.
namespace runtime::saving {

// The folder a path lies in ("." for a bare name) and its last part.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// The file a chain of symlinks leads to, which need not exist yet; the path
// itself when it is no symlink. A link another user may have planted in a
// shared sticky folder refuses the save (cannotCreate of given).
std::string followLinks(const std::string& given);

} // namespace runtime::saving

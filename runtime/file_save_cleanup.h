#pragma once

#include <initializer_list>
#include <string>

// What saves that died left behind.
namespace runtime::saving {

// Temporary files whose save is gone, of the prefixes given
// (temporaryPrefix), all in one folder: every running save holds a lock on
// its own.
void removeAbandoned(std::initializer_list<std::string> prefixes);

// The copy beside target that a save of it left when it died, once the file
// holds a whole new game.
void removeLeftCopy(const std::string& target);

} // namespace runtime::saving

#pragma once

#include <initializer_list>
#include <string>

// What saves that died left behind.
namespace runtime::saving {

// Temporary files whose save is gone, of the prefixes given
// (temporaryPrefix), all in one folder: every running save holds a lock on
// its own.
void removeAbandoned(std::initializer_list<std::string> prefixes);

// Every temporary file of ours in the folder whose save is gone, whatever
// it was for: the state folder's copies and records.
void removeAbandonedIn(const std::string& folder);

} // namespace runtime::saving

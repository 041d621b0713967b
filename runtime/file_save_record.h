#pragma once

#include "runtime/file_save_names.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

// The record a save in place leaves in the state folder while the file may
// be torn, and the state folder itself.
namespace runtime::saving {

// $XDG_STATE_HOME/tovrandel (else ~/.local/state/tovrandel), made first
// when make; empty when there is none.
std::string stateFolder(bool make);

// A file's identity as text: its device and inode.
std::string identityOf(const struct stat& st);
// The target as a full path, for the record and the copy's name.
std::string fullPathOf(const std::string& target);
// The full path, links resolved, of the file open at fd; fallback when the
// system does not say.
std::string pathOfOpenFile(int fd, const std::string& fallback);

// Size and hash of the whole content of fd; false on a read error.
bool hashFile(int fd, std::uint64_t& size, std::uint64_t& hash);
// Whether the file at path holds size bytes of that hash.
bool holds(const std::string& path, std::uint64_t size, std::uint64_t hash);

std::string recordPath(const std::string& stateFolder, const struct stat& st);
bool readRecord(const std::string& path, Record& record);
// Durably: whole under a temporary name, synced, renamed, the folder synced.
bool writeRecord(const std::string& path, const Record& record);
void removeRecord(const std::string& path);

// For an open of the file at fd, after its lock (so no save of it is under
// way): the record of an interrupted save, when the file holds neither the
// game before it nor the one it wrote. A record the content shows to be
// done with goes, with its copy.
bool interruptedSave(int fd, const struct stat& st, const std::string& path, Record& record);

// After the file (old is its stat, oldPath its pathOfOpenFile, before) was
// replaced whole: the record of a save in place that died over it, and that
// save's copy.
void forgetRecord(const struct stat& old, const std::string& oldPath);

// On start: what killed saves left in the state folder, once no running
// save holds it.
void cleanStateFolder();

} // namespace runtime::saving

#pragma once

// Windows only: the record a save in place leaves in the game's folder of
// the user's local data while the file may be torn, that folder itself, and
// the notes by which a start finds what killed saves left.

#include "runtime/file_save_names.h"
#include "runtime/win32_file.h"

#include <cstdint>
#include <string>

namespace runtime::saving {

// %LOCALAPPDATA%\Tovrandel, made first when make; empty when there is none.
std::wstring stateFolder(bool make);
// The file's identity as text: its volume and file index; empty when the
// system does not say.
std::string identityOf(HANDLE file);
// A full name as the player knows it, without the prefix of long names.
std::string shown(const std::wstring& name);
// The full name of the open file as the system gives it, and how many names
// it has; empty, 0 where it does not say.
std::string pathOfOpenFile(HANDLE file);
DWORD linksOf(HANDLE file);

// Size and hash of the whole content of file, read from its start; the
// position is at the start again afterwards.
bool hashFile(HANDLE file, std::uint64_t& size, std::uint64_t& hash);
bool holds(const std::wstring& path, std::uint64_t size, std::uint64_t hash);

std::wstring recordPath(const std::wstring& stateFolder, const std::string& identity);
bool readRecord(const std::wstring& path, Record& record);
// Durably: whole under a temporary name, flushed, moved into place.
bool writeRecord(const std::wstring& path, const Record& record);

// For an open of file, after its lock: the record of an interrupted save,
// when the file holds neither the game before it nor the one it wrote. A
// record the content shows to be done with goes, with its copy.
bool interruptedSave(HANDLE file, Record& record);
// After the file of that identity was replaced whole: the record of a save
// in place that died over it, and that save's copy.
void forgetRecord(const std::string& identity, const std::string& oldPath);

// Temporary files beside target (and beside its copy) that saves of it left
// when they were killed; call it holding the target's lock.
void removeAbandonedBeside(const std::wstring& target);

// A note in the state folder, for as long as a save of target runs, that
// names it: a save killed meanwhile leaves the note, and the next start
// (cleanStateFolder) clears what that save left beside the file.
class SaveNote {
public:
    explicit SaveNote(const std::wstring& target);
    ~SaveNote();
    SaveNote(const SaveNote&) = delete;
    SaveNote& operator=(const SaveNote&) = delete;

private:
    std::wstring path_;
    win32::Handle note_;
};

// On start: what killed saves left beside their files and in the state
// folder, where no running save holds it.
void cleanStateFolder();

} // namespace runtime::saving

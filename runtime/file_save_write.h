#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// Writing a save's new file: the bytes, the temporary file they go into
// first, and the syncs that put both on disk.
namespace runtime::saving {

// All of bytes at offset, again after an interruption; false with errno set.
bool writeAll(int fd, std::string_view bytes, off_t offset);

// Syncs the folder of path, so a rename or a new name in it survives a
// power cut.
void syncFolderOf(const std::string& path, bool& synced);

// A hidden name that says whose it is, so that a later save can tell the
// temporary files of saves that died from any of the player's own: the
// temporary files of target are this and six letters.
std::string temporaryPrefix(const std::string& target);

// A file in the folder with no name yet, where the file system allows:
// should the save die, nothing is left. Elsewhere one under a temporary
// name, locked, so that no later save takes it for abandoned. Removed again
// unless renamed to its final name.
class Temporary {
public:
    Temporary(const std::string& folder, const std::string& prefix, mode_t mode, bool nameless);
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Gives a nameless file its temporary name, just before the rename.
    bool name();
    // Under its final name: nothing to remove any more.
    bool renameTo(const std::string& target);

private:
    std::string prefix_;
    std::string path_;
    int fd_ = -1;
};

} // namespace runtime::saving

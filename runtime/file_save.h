#pragma once

#include <string>
#include <string_view>

namespace runtime {

// Gives the file the bytes as its whole content, in one of two ways:
// - replace: a new file beside the target (nameless until it is whole,
//   where the file system allows), given the target's owner, group, mode
//   and extended attributes (ACLs among them), synced and renamed over it.
//   Used for new files and wherever it keeps all of that.
// - overwrite in place: the old content is first copied aside and synced,
//   as "<name>.sicherung" beside the file or, where the folder takes no new
//   file or has no room, in $XDG_STATE_HOME/tovrandel under a name of this
//   file's alone; a record of the save naming the copy goes there too, so
//   that readTextFile refuses the file should the save die. Then the room
//   is reserved, the bytes written from the start, the file cut to their
//   length and synced, and the copy and the record removed. No copy or no
//   record: nothing is written (docs/saving.md). Used for a file of several
//   names, one whose owner, group or attributes a replacement could not
//   keep, one beside which no file can be made, a rename across mounts, and
//   when there is no room for a second copy. It keeps the inode and so the
//   links, owner, permissions and attributes.
// Either way the save holds an exclusive lock on the file (readTextFile
// takes a shared one), waiting about 2 s for another save to finish.
// A symlink is followed to the file it names, unless it lies in a sticky
// folder that all may write and belongs neither to the saver nor to the
// folder's owner. An existing target that is not a regular file or has no
// owner write permission is refused, for root too. Throws FileError:
// - "Datei %s kann nicht erstellt werden": the file is as it was;
// - "Datei %s wird gerade von einem anderen Programm gespeichert und bleibt
//   unverändert": the lock was not had in time;
// - "Datei %s ist möglicherweise unvollständig. Der alte Spielstand liegt
//   in %s" (or "Der Spielstand von vor dem unterbrochenen Speichern liegt
//   in %s", over a file an interrupted save tore): writing in place failed
//   after it had begun;
// - "Datei %s enthält den neuen Spielstand, ist aber vielleicht noch nicht
//   sicher gespeichert": all written, but a sync failed.
// On Windows (file_save_win32.cpp) the same with Windows' own means: the
// replacement by one MoveFileExW, which keeps the attributes set on the new
// file, the state folder %LOCALAPPDATA%\Tovrandel, the lock by LockFileEx,
// and the read-only attribute refused.
struct SaveReport {
    // False where the file system refused the lock (EIO, ENOLCK): the file
    // was saved, but another save could have run at the same time.
    bool locked = true;
};
SaveReport saveFile(const std::string& path, std::string_view bytes);

// On start: the temporary files and copies that saves killed before left in
// the state folder, where no running save holds them.
void cleanUpAfterKilledSaves();

} // namespace runtime

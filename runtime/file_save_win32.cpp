#include "runtime/file_save.h"
#include "runtime/file_save_in_place_win32.h"
#include "runtime/file_save_messages.h"
#include "runtime/file_save_record_win32.h"
#include "runtime/file_save_replace_win32.h"
#include "runtime/file_save_target_win32.h"
#include "runtime/win32_file.h"

// The save as a whole on Windows: the target found, opened and locked, the
// way chosen, and what the player is told. Each step lives in a
// file_save_*_win32.cpp of its own.
namespace runtime {

SaveReport saveFile(const std::string& path, std::string_view bytes)
{
    using namespace saving;
    using win32::Handle;
    std::wstring target;
    if (path.empty() || !win32::toSystemPath(path, target))
        cannotCreate(path);
    // Names the file while the save runs, so a start after a kill clears
    // what it left.
    const SaveNote note(target);
    SaveReport report;
    bool inPlace = false;
    // Another save may replace the file while this one waits for the lock;
    // the lock is then on a file that has lost its name, and is taken again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        DWORD attributes = ::GetFileAttributesW(target.c_str());
        // A symbolic link keeps its name for the file it leads to, which is
        // the one replaced.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (!followLink(target))
                cannotCreate(path);
            attributes = ::GetFileAttributesW(target.c_str());
        }
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND)
                cannotCreate(path);
            Handle none;
            if (replace(target, nullptr, bytes, none) != Outcome::Done)
                cannotCreate(path);
            return report;
        }
        // The game keeps its hands off files marked read-only and off folders.
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
            cannotCreate(path);
        Handle guard(::CreateFileW(target.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!guard.valid() && win32::inUse(::GetLastError()))
            inUse(path);
        if (!guard.valid() || ::GetFileType(guard.get()) != FILE_TYPE_DISK)
            cannotCreate(path);
        const win32::Lock lock = win32::lockFile(guard.get(), true);
        if (lock == win32::Lock::Busy)
            busy(path);
        report.locked = lock == win32::Lock::Held;
        // Closed at once: Wine replaces no file that is open.
        if (!win32::sameFile(guard.get(),
                Handle(::CreateFileW(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr))
                    .get()))
            continue;
        BY_HANDLE_FILE_INFORMATION info {};
        if (!::GetFileInformationByHandle(guard.get(), &info))
            cannotCreate(path);
        // What saves of this file that were killed left beside it.
        removeAbandonedBeside(target);
        const std::string identity = identityOf(guard.get());
        const std::string oldPath = pathOfOpenFile(guard.get());
        // A replacement would leave the other names with the old content.
        if (inPlace || info.nNumberOfLinks > 1) {
            overwriteInPlace(path, target, bytes);
            return report; // closing the guard ends the lock
        }
        const Outcome outcome = replace(target, &attributes, bytes, guard);
        if (outcome == Outcome::Refused)
            cannotCreate(path);
        if (outcome == Outcome::TryInPlace) {
            if (guard.valid()) {
                overwriteInPlace(path, target, bytes);
                return report;
            }
            // The lock was let go for the rename: taken again first.
            inPlace = true;
            continue;
        }
        forgetRecord(identity, oldPath); // of a save in place that died over the file
        return report;
    }
    cannotCreate(path);
}

void cleanUpAfterKilledSaves()
{
    saving::cleanStateFolder();
}

} // namespace runtime

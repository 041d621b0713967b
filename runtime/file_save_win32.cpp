#include "runtime/file_save.h"
#include "runtime/file_save_in_place_win32.h"
#include "runtime/file_save_messages.h"
#include "runtime/file_save_replace_win32.h"
#include "runtime/file_save_target_win32.h"
#include "runtime/win32_file.h"

// The save as a whole on Windows: the target found, opened and locked, the
// way chosen, and what the player is told. Each step lives in a
// file_save_*_win32.cpp of its own.
namespace runtime {

void saveFile(const std::string& path, std::string_view bytes)
{
    using namespace saving;
    using win32::Handle;
    std::wstring target;
    if (path.empty() || !win32::toSystemPath(path, target))
        cannotCreate(path);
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
            if (replace(target, nullptr, bytes) != Outcome::Done)
                cannotCreate(path);
            return;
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
        const Handle now(::CreateFileW(
            target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!now.valid() || !win32::sameFile(guard.get(), now.get()))
            continue;
        BY_HANDLE_FILE_INFORMATION info {};
        if (!::GetFileInformationByHandle(guard.get(), &info))
            cannotCreate(path);
        // A replacement would leave the other names with the old content.
        const Outcome outcome
            = info.nNumberOfLinks > 1 ? Outcome::TryInPlace : replace(target, &attributes, bytes);
        if (outcome == Outcome::Refused)
            cannotCreate(path);
        if (outcome == Outcome::TryInPlace)
            overwriteInPlace(path, target, bytes);
        return; // closing the guard ends the lock
    }
    cannotCreate(path);
}

} // namespace runtime

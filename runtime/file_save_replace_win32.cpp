#include "runtime/file_save_replace_win32.h"

#include "runtime/file_save_target_win32.h"
#include "runtime/file_save_write_win32.h"

namespace runtime::saving {
namespace {

using win32::Handle;

bool noRoom(DWORD error)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

// A new file where no temporary one can be made beside it, as when the
// longer name would pass the system's limit: there is no old game to lose.
Outcome writeNew(const std::wstring& target, std::string_view bytes)
{
    Handle file(::CreateFileW(
        target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return Outcome::Refused;
    if (writeGame(file.get(), bytes) && flushGame(file.get()))
        return Outcome::Done;
    file.close();
    ::DeleteFileW(target.c_str());
    return Outcome::Refused;
}

} // namespace

// One rename puts the new file in the old one's place: at every moment the
// name holds one whole game. (ReplaceFileW is no such single step: under
// Wine a kill inside it could leave neither file under the name.) The
// attributes go onto the new file beforehand; its ACL is what the folder
// gives, as for any new file.
Outcome replace(
    const std::wstring& target, const DWORD* attributes, std::string_view bytes, Handle& guard)
{
    const bool exists = attributes != nullptr;
    // A program that holds the file open and lets nobody rename it: the
    // rename could not take its place.
    if (exists
        && !Handle(::CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr))
                .valid())
        return Outcome::TryInPlace;
    std::wstring tempPath;
    Handle temp = makeTemporary(target, tempPath);
    if (!temp.valid())
        return exists ? Outcome::TryInPlace : writeNew(target, bytes);
    const auto discard = [&](Outcome outcome) {
        temp.close();
        ::DeleteFileW(tempPath.c_str());
        return outcome;
    };
    if (!writeGame(temp.get(), bytes) || !flushGame(temp.get()))
        return discard(exists && noRoom(::GetLastError()) ? Outcome::TryInPlace : Outcome::Refused);
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
        | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (exists && (*attributes & kKept) != 0
        && !::SetFileAttributesW(tempPath.c_str(), *attributes & kKept))
        return discard(Outcome::TryInPlace);
    // Moved while still held, so that no clean-up takes it for a dead
    // save's until it has its name. A reader that has the file open keeps
    // it from being replaced for the moment it reads; one that keeps it
    // open longer sends the save in place.
    guard.close();
    const ULONGLONG deadline = ::GetTickCount64() + 1000;
    for (;;) {
        if (::MoveFileExW(tempPath.c_str(), target.c_str(),
                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Outcome::Done;
        const DWORD error = ::GetLastError();
        const bool busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
            || error == ERROR_LOCK_VIOLATION;
        if (!busy || ::GetTickCount64() >= deadline)
            return discard(exists && busy ? Outcome::TryInPlace : Outcome::Refused);
        ::Sleep(10);
    }
}

} // namespace runtime::saving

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

// ReplaceFileW gives the new file the old one's ACL and attributes; the
// attributes are set beforehand too, as not every ReplaceFileW merges them.
// A new file (no attributes) gets what its folder gives.
Outcome replace(const std::wstring& target, const DWORD* attributes, std::string_view bytes)
{
    const bool exists = attributes != nullptr;
    // A program that holds the file open and lets nobody rename it leaves
    // ReplaceFileW nothing to do; Wine's would leave an empty file behind.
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
    temp.close();
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
        | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (exists && (*attributes & kKept) != 0
        && !::SetFileAttributesW(tempPath.c_str(), *attributes & kKept))
        return discard(Outcome::TryInPlace);
    if (exists)
        return ::ReplaceFileW(target.c_str(), tempPath.c_str(), nullptr, 0, nullptr, nullptr)
            ? Outcome::Done
            : discard(Outcome::TryInPlace);
    return ::MoveFileExW(
               tempPath.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        ? Outcome::Done
        : discard(Outcome::Refused);
}

} // namespace runtime::saving

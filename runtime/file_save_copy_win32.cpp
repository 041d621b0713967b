#include "runtime/file_save_copy_win32.h"

#include "runtime/file_save_write_win32.h"

namespace runtime::saving {
namespace {

using win32::Handle;

constexpr wchar_t kKeptAsideSuffix[] = L".sicherung";

// The whole of from into a file at to, synced. It is written under a
// temporary name and takes its own when whole, so a copy of that name is
// never half of one; one already there is replaced.
bool copyInto(HANDLE from, const std::wstring& to)
{
    std::wstring tempPath;
    Handle out = makeTemporary(to, tempPath);
    if (!out.valid())
        return false;
    bool ok = seek(from, 0);
    char buffer[65536];
    while (ok) {
        DWORD n = 0;
        if (!::ReadFile(from, buffer, sizeof buffer, &n, nullptr)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        ok = writeAll(out.get(), std::string_view(buffer, n));
    }
    ok = ok && ::FlushFileBuffers(out.get());
    out.close();
    ok = ok
        && ::MoveFileExW(
            tempPath.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        ::DeleteFileW(tempPath.c_str());
    return ok;
}

// A full name as the player knows it, without the prefix of long names.
std::string shown(const std::wstring& name)
{
    const std::wstring_view prefix = L"\\\\?\\";
    return win32::toUtf8(name.starts_with(prefix) ? name.substr(prefix.size()) : name);
}

} // namespace

bool keepAside(HANDLE file, const std::string& path, const std::wstring& target, std::wstring& copy,
    std::string& shownName, bool& made)
{
    made = false;
    copy = target + kKeptAsideSuffix;
    const DWORD left = ::GetFileAttributesW(copy.c_str());
    const bool leftBehind = left != INVALID_FILE_ATTRIBUTES && !(left & FILE_ATTRIBUTE_DIRECTORY);
    made = !leftBehind && left == INVALID_FILE_ATTRIBUTES && copyInto(file, copy);
    if (leftBehind || made) {
        // Beside the name the player gave, or beside the file a link led to.
        std::wstring given;
        win32::toSystemPath(path, given);
        shownName = given == target ? path + ".sicherung" : shown(copy);
        return true;
    }
    wchar_t local[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return false;
    std::wstring folder = std::wstring(local) + L"\\Tovrandel";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::size_t slash = target.find_last_of(L"\\/:");
    copy = folder + L"\\" + (slash == std::wstring::npos ? target : target.substr(slash + 1))
        + kKeptAsideSuffix;
    if (!copyInto(file, copy))
        return false;
    made = true;
    shownName = shown(copy);
    return true;
}

} // namespace runtime::saving

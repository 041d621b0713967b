#include "runtime/file_save_copy_win32.h"

#include "runtime/file_save_names.h"
#include "runtime/file_save_write_win32.h"

namespace runtime::saving {
namespace {

using win32::Handle;

// Names stay short enough for their temporary files' names.
constexpr std::size_t kMaxCopyName = 255 - kTemporaryMarkLength;

// The whole of from into a file at to, flushed. It is written under a
// temporary name and takes its own when whole, so a copy of that name is
// never half of one; one already there is replaced.
bool copyInto(HANDLE from, const std::wstring& to)
{
    const DWORD there = ::GetFileAttributesW(to.c_str());
    if (there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY))
        return false;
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
    ok = ok && ::FlushFileBuffers(out.get())
        && ::MoveFileExW(
            tempPath.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    out.close();
    if (!ok)
        ::DeleteFileW(tempPath.c_str());
    return ok;
}

std::size_t lastSlash(const std::wstring& path)
{
    return path.find_last_of(L"\\/:");
}

} // namespace

std::wstring copyBeside(const std::wstring& target)
{
    const std::size_t slash = lastSlash(target);
    const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    std::wstring copy;
    win32::toWide(copyNameBeside(win32::toUtf8(name), kMaxCopyName), copy);
    return (slash == std::wstring::npos ? L"" : target.substr(0, slash + 1)) + copy;
}

std::wstring keepAside(HANDLE file, const std::wstring& target, const std::string& identity,
    const std::wstring& stateFolder)
{
    if (const std::wstring beside = copyBeside(target); copyInto(file, beside))
        return beside;
    // Each file has a name of its own here: two files of one name in
    // different folders never share a copy.
    const std::size_t slash = lastSlash(target);
    const std::string name
        = win32::toUtf8(slash == std::wstring::npos ? target : target.substr(slash + 1));
    std::wstring aside;
    win32::toWide(copyNameInState(name, win32::toUtf8(target), identity, kMaxCopyName), aside);
    aside = stateFolder + L"\\" + aside;
    return copyInto(file, aside) ? aside : std::wstring();
}

} // namespace runtime::saving

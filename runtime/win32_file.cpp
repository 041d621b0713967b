/*
 * Turns the game's UTF-8 paths into UTF-16 that the system's file calls accept, and guards a file
 * with a byte-range lock. Path conversion runs in stages: strict decoding first, then an absolute
 * form only where length demands it. Locking and unlocking build their range from the same
 * constants, since Windows releases only a range that matches the locked one exactly.
 */
#include "runtime/win32_file.h"

namespace runtime::win32 {
namespace {

constexpr DWORD kLockOffsetHigh = 0x40000000; // 4 EiB: past any file's end
constexpr DWORD kLockWaitMs = 2000;
constexpr DWORD kLockPollMs = 20;
// Names made beside a path (".sicherung", a temporary name) add this much.
constexpr std::size_t kRoomBeside = 40;

OVERLAPPED lockPlace()
{
    OVERLAPPED place {};
    place.OffsetHigh = kLockOffsetHigh;
    return place;
}

} // namespace

bool toWide(const std::string& utf8, std::wstring& wide)
{
    wide.clear();
    if (utf8.empty())
        return true;
    // With no output buffer the call only measures; MB_ERR_INVALID_CHARS makes it return 0 for
    // malformed UTF-8 instead of substituting characters.
    const int n = ::MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (n <= 0)
        return false;
    wide.resize(std::size_t(n));
    ::MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
    // A NUL would cut the name short at the system's edge.
    return wide.find(L'\0') == std::wstring::npos;
}

bool toSystemPath(const std::string& utf8, std::wstring& wide)
{
    if (!toWide(utf8, wide))
        return false;
    const bool absolute
        = wide.size() >= 3 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/');
    // With MAX_PATH at 260, an absolute path of 219 characters passes (259), while one of 220 goes
    // on. A relative path always goes on, because its full length depends on the current
    // directory.
    if ((absolute && wide.size() + kRoomBeside < MAX_PATH) || wide.rfind(L"\\\\?\\", 0) == 0)
        return true;
    std::wstring full(wide.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (n == 0)
            return true; // the system's own error follows
        // On success n leaves out the closing NUL; when the buffer is too small, n is the size
        // needed including it, so the loop grows full and asks again.
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    if (full.size() + kRoomBeside < MAX_PATH)
        return true;
    // "\\?\" takes every character as it is: no "/" for "\".
    for (wchar_t& c : full)
        if (c == L'/')
            c = L'\\';
    // A share such as \\server\share becomes \\?\UNC\server\share, a drive path C:\x becomes
    // \\?\C:\x.
    if (full.rfind(L"\\\\", 0) == 0)
        wide = L"\\\\?\\UNC\\" + full.substr(2);
    else
        wide = L"\\\\?\\" + full;
    return true;
}

std::string toUtf8(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int n = ::WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(
            CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

Lock lockFile(HANDLE file, bool exclusive)
{
    // Failing at once instead of blocking lets the loop below bound the wait.
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    const ULONGLONG deadline = ::GetTickCount64() + kLockWaitMs;
    for (;;) {
        OVERLAPPED place = lockPlace();
        if (::LockFileEx(file, flags, 0, 1, 0, &place))
            return Lock::Held;
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION
            && error != ERROR_IO_PENDING)
            return Lock::Unsupported;
        // Checked after the attempt, so the lock is tried at least once.
        if (::GetTickCount64() >= deadline)
            return Lock::Busy;
        ::Sleep(kLockPollMs);
    }
}

void unlockFile(HANDLE file)
{
    OVERLAPPED place = lockPlace();
    ::UnlockFileEx(file, 0, 1, 0, &place);
}

// False also when either query fails, so it does not prove the files differ.
bool sameFile(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION x {};
    BY_HANDLE_FILE_INFORMATION y {};
    return ::GetFileInformationByHandle(a, &x) && ::GetFileInformationByHandle(b, &y)
        && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh
        && x.nFileIndexLow == y.nFileIndexLow;
}

} // namespace runtime::win32

/*
 * Converts names between UTF-8 and UTF-16 and coordinates readers and savers through a lock on one
 * byte. Both sides must lock the same place, so it comes from one function. A saver that has
 * waited compares its handle with a freshly opened one, because the name may by then belong to
 * another file.
 */
#include "runtime/win32_file.h"

namespace runtime::win32 {
namespace {

// Windows enforces such locks against other handles, so a byte within the data would block
// overwriteInPlace, which writes through a second handle.
constexpr DWORD kLockOffsetHigh = 0x40000000; // 4 EiB: past any file's end
constexpr DWORD kLockWaitMs = 2000;
constexpr DWORD kLockPollMs = 20;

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
    // Malformed UTF-8 fails here instead of turning into replacement characters that name a
    // different file.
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

// Polls every 20 ms for about 2000 ms, trying at least once. Callers stop only on Busy, so
// Unsupported lets them go on unlocked.
Lock lockFile(HANDLE file, bool exclusive)
{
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

// A file index is unique only within its volume. A failed query counts as different.
bool sameFile(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION x {};
    BY_HANDLE_FILE_INFORMATION y {};
    return ::GetFileInformationByHandle(a, &x) && ::GetFileInformationByHandle(b, &y)
        && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh
        && x.nFileIndexLow == y.nFileIndexLow;
}

} // namespace runtime::win32

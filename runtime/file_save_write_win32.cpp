/*
 * Puts a save's bytes on disk through a handle the caller owns, and makes and clears the temporary
 * files beside a target. writeGame and flushGame look at the shared faults first and otherwise do
 * the real work, while writeAll never sees them. makeTemporary and removeAbandoned depend on each
 * other: both build names from the target, kTemporaryMark and six letters, and the sharing modes
 * tell a held file from a leftover.
 */
#include "runtime/file_save_write_win32.h"

#include <algorithm>

namespace runtime {
namespace {

win32::SaveFaults faults;

} // namespace

void win32::setSaveFaultsForTesting(const SaveFaults& f)
{
    faults = f;
}

namespace saving {

using win32::Handle;

bool writeAll(HANDLE file, std::string_view bytes, std::size_t* written)
{
    while (!bytes.empty()) {
        // WriteFile counts in 32 bits, so a larger size would be cut by the cast; 3 GiB go out in
        // three calls or more.
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD n = 0;
        // Success with nothing written counts as failure too, or the loop would never end.
        if (!::WriteFile(file, bytes.data(), chunk, &n, nullptr) || n == 0)
            return false;
        bytes.remove_prefix(n);
        if (written)
            *written += n;
    }
    return true;
}

bool writeGame(HANDLE file, std::string_view bytes, std::size_t* written)
{
    if (faults.slowWriteMs > 0) {
        for (std::size_t at = 0; at < bytes.size(); at += 512) {
            if (!writeAll(file, bytes.substr(at, 512), written))
                return false;
            ::Sleep(faults.slowWriteMs);
        }
        return true;
    }
    if (faults.writeLimit >= 0 && bytes.size() > std::size_t(faults.writeLimit)) {
        // With a limit of 100, a game of 300 bytes leaves its first 100 in the file. The error is
        // set after the write, which could change it; replace reads it to choose between writing
        // in place and refusing.
        writeAll(file, bytes.substr(0, std::size_t(faults.writeLimit)), written);
        ::SetLastError(ERROR_DISK_FULL);
        return false;
    }
    return writeAll(file, bytes, written);
}

bool flushGame(HANDLE file)
{
    if (faults.flushFails) {
        ::SetLastError(ERROR_IO_DEVICE);
        return false;
    }
    return ::FlushFileBuffers(file);
}

bool seek(HANDLE file, std::uint64_t offset)
{
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
}

bool cutAt(HANDLE file, std::uint64_t size)
{
    // Also leaves the file position at size, where the next write would begin.
    return seek(file, size) && ::SetEndOfFile(file);
}

Handle makeTemporary(const std::wstring& target, std::wstring& tempPath)
{
    static constexpr wchar_t kLetters[]
        = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    LARGE_INTEGER counter {};
    ::QueryPerformanceCounter(&counter);
    std::uint64_t seed = std::uint64_t(counter.QuadPart)
        ^ (std::uint64_t(::GetCurrentProcessId()) << 32) ^ std::uint64_t(::GetCurrentThreadId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Each attempt steps the seed, so a name already taken is followed by a different one.
        std::uint64_t x = (seed += 0x9E3779B97F4A7C15u);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
        tempPath = target + std::wstring(kTemporaryMark);
        // Base 62, lowest digit first: an x of 63 gives "bbaaaa".
        for (int i = 0; i < 6; ++i, x /= 62)
            tempPath += kLetters[x % 62];
        Handle file(::CreateFileW(tempPath.c_str(), GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid())
            return file;
        const DWORD error = ::GetLastError();
        // Only a taken name is worth another try; a missing right or too long a name would fail
        // each time.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    return Handle();
}

void removeAbandoned(const std::wstring& target)
{
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    // The search returns bare names, so the start is compared without the folder, which is put
    // back for opening.
    const std::wstring start = (slash == std::wstring::npos ? target : target.substr(slash + 1))
        + std::wstring(kTemporaryMark);
    WIN32_FIND_DATAW found {};
    const HANDLE search
        = ::FindFirstFileW((target + std::wstring(kTemporaryMark) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring_view name = found.cFileName;
        // The star matches endings of other lengths as well, and those files are not a save's. The
        // continue still goes on to FindNextFileW.
        if (name.size() != start.size() + 6 || !name.starts_with(start)
            || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // Opened by nobody else, or the open fails: then it is a running
        // save's. Closing removes it.
        Handle(::CreateFileW((folder + std::wstring(name)).c_str(), DELETE, 0, nullptr,
            OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace saving
} // namespace runtime

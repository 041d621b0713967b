#include "runtime/error.h"
#include "runtime/file_save.h"
#include "runtime/win32_file.h"

#include <algorithm>
#include <cstdint>

namespace runtime {
namespace {

using win32::Handle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr wchar_t kKeptAsideSuffix[] = L".sicherung";

[[noreturn]] void cannotCreate(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht erstellt werden");
}

bool writeAll(HANDLE file, std::string_view bytes, std::size_t* written = nullptr)
{
    while (!bytes.empty()) {
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD n = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &n, nullptr) || n == 0)
            return false;
        bytes.remove_prefix(n);
        if (written)
            *written += n;
    }
    return true;
}

win32::SaveFaults faults;

// The game's bytes into the file being saved, where tests may make the disk
// fail; copies kept aside are written with writeAll itself.
bool writeGame(HANDLE file, std::string_view bytes, std::size_t* written = nullptr)
{
    if (faults.writeLimit >= 0 && bytes.size() > std::size_t(faults.writeLimit)) {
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
    return seek(file, size) && ::SetEndOfFile(file);
}

bool noRoom(DWORD error)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

// A new file beside the target under a name nothing else has.
Handle makeTemporary(const std::wstring& target, std::wstring& tempPath)
{
    static constexpr wchar_t kLetters[]
        = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    LARGE_INTEGER counter {};
    ::QueryPerformanceCounter(&counter);
    std::uint64_t seed = std::uint64_t(counter.QuadPart)
        ^ (std::uint64_t(::GetCurrentProcessId()) << 32) ^ std::uint64_t(::GetCurrentThreadId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t x = (seed += 0x9E3779B97F4A7C15u);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
        tempPath = target + L".";
        for (int i = 0; i < 6; ++i, x /= 62)
            tempPath += kLetters[x % 62];
        Handle file(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid())
            return file;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    return Handle();
}

enum class Outcome { Done, TryInPlace, Refused };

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

// The old file stays whole until the new one is complete on disk.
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

// The whole of from into a new file at to, synced. A file already there,
// an old game kept aside by a save that failed among them, is left alone.
bool copyInto(HANDLE from, const std::wstring& to)
{
    Handle out(::CreateFileW(
        to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    if (!ok)
        ::DeleteFileW(to.c_str());
    return ok;
}

// A full name as the player knows it, without the prefix of long names.
std::string shown(const std::wstring& name)
{
    const std::wstring_view prefix = L"\\\\?\\";
    return win32::toUtf8(name.starts_with(prefix) ? name.substr(prefix.size()) : name);
}

// The old game, kept aside before its bytes are overwritten: beside the file,
// or in the game's own folder of the user's local data where the file's
// folder takes no new file or has no room. Gives the copy's name, shown to
// the player, or false when no copy could be made.
bool keepAside(HANDLE file, const std::string& path, const std::wstring& target, std::wstring& copy,
    std::string& shownName)
{
    copy = target + kKeptAsideSuffix;
    if (copyInto(file, copy)) {
        // Beside the name the player gave, or beside the file a link led to.
        std::wstring given;
        win32::toWide(path, given);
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
    shownName = shown(copy);
    return true;
}

// For a file of several names, and where a replacement could not keep what
// the file is: the bytes go into the file itself, the old game kept aside
// until the new one is on disk.
void overwriteInPlace(const std::string& path, const std::wstring& target, std::string_view bytes)
{
    Handle file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER oldSize {};
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK
        || !::GetFileSizeEx(file.get(), &oldSize))
        cannotCreate(path);
    std::wstring copy;
    std::string shownCopy;
    const bool kept = keepAside(file.get(), path, target, copy, shownCopy);
    const auto dropCopy = [&] {
        if (kept)
            ::DeleteFileW(copy.c_str());
    };
    // The room first, before any old byte is touched.
    if (bytes.size() > std::uint64_t(oldSize.QuadPart) && !cutAt(file.get(), bytes.size())) {
        cutAt(file.get(), std::uint64_t(oldSize.QuadPart));
        dropCopy();
        cannotCreate(path);
    }
    std::size_t written = 0;
    if (!seek(file.get(), 0) || !writeGame(file.get(), bytes, &written)
        || !cutAt(file.get(), bytes.size())) {
        if (written == 0) {
            cutAt(file.get(), std::uint64_t(oldSize.QuadPart));
            dropCopy();
            cannotCreate(path);
        }
        if (kept)
            throw FileError("Datei " + path
                + " ist möglicherweise unvollständig. Der alte Spielstand liegt in " + shownCopy);
        throw FileError("Datei " + path + " ist möglicherweise unvollständig");
    }
    if (!flushGame(file.get())) {
        dropCopy();
        throw FileError("Datei " + path
            + " enthält den neuen Spielstand, ist aber vielleicht noch nicht sicher gespeichert");
    }
    dropCopy();
}

// The full name of the file a link leads to, which must exist.
bool followLink(std::wstring& target)
{
    const Handle file(::CreateFileW(
        target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return false;
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(
            file.get(), name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return false;
        if (n < name.size()) {
            name.resize(n);
            break;
        }
        name.resize(n);
    }
    target = std::move(name);
    return true;
}

} // namespace

void win32::setSaveFaultsForTesting(const SaveFaults& f)
{
    faults = f;
}

void saveFile(const std::string& path, std::string_view bytes)
{
    std::wstring target;
    if (path.empty() || !win32::toWide(path, target))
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
        if (!guard.valid() || ::GetFileType(guard.get()) != FILE_TYPE_DISK)
            cannotCreate(path);
        const win32::Lock lock = win32::lockFile(guard.get(), true);
        if (lock == win32::Lock::Busy)
            throw FileError("Datei " + path
                + " wird gerade von einem anderen Programm gespeichert und bleibt unverändert");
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

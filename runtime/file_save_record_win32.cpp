/*
 * Keeps the records of saves in place in a folder under LOCALAPPDATA and clears what killed saves
 * left. A record is named after the volume and file index of an open handle; interruptedSave
 * weighs its sizes and hashes against the content, while forgetRecord goes by the path alone. A
 * SaveNote names its target for as long as the object lives. cleanStateFolder follows the notes no
 * one holds to the files they name, then turns to half-made files in the folder itself.
 */
#include "runtime/file_save_record_win32.h"

#include "runtime/file_save_copy_win32.h"
#include "runtime/file_save_target_win32.h"
#include "runtime/file_save_write_win32.h"

#include <vector>

namespace runtime::saving {
namespace {

using win32::Handle;

// A record is a few hundred bytes; more is no record of ours.
constexpr DWORD kMaxRecord = 1 << 20;
constexpr wchar_t kNoteName[] = L"\\laufend";

bool readSmall(HANDLE file, std::string& text)
{
    text.assign(kMaxRecord + 1, '\0');
    DWORD at = 0;
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, text.data() + at, DWORD(text.size()) - at, &n, nullptr))
            return false;
        if (n == 0 || (at += n) == text.size())
            break;
    }
    text.resize(at);
    return at <= kMaxRecord;
}

Handle openForReading(const std::wstring& path)
{
    return Handle(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
}

void deleteFile(const std::string& utf8)
{
    std::wstring path;
    if (!utf8.empty() && win32::toWide(utf8, path))
        ::DeleteFileW(path.c_str());
}

} // namespace

std::wstring stateFolder(bool make)
{
    wchar_t local[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
    // A value of 300 characters makes the call return 301, the room it needs, without filling
    // local usefully, so that counts as no folder, like an unset variable.
    if (n == 0 || n >= MAX_PATH)
        return {};
    const std::wstring folder = std::wstring(local) + L"\\Tovrandel";
    if (make && !::CreateDirectoryW(folder.c_str(), nullptr)) {
        // CreateDirectoryW also fails when the folder is there already; only a plain file of that
        // name, or no entry at all, makes this give up.
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {};
    }
    return folder;
}

std::string identityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info {};
    if (!::GetFileInformationByHandle(file, &info))
        return {};
    // With volume 7, high part 1 and low part 5 the text is "7-4294967301".
    return std::to_string(info.dwVolumeSerialNumber) + "-"
        + std::to_string((std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

std::string shown(const std::wstring& name)
{
    const std::wstring_view prefix = L"\\\\?\\";
    return win32::toUtf8(name.starts_with(prefix) ? name.substr(prefix.size()) : name);
}

std::string pathOfOpenFile(HANDLE file)
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(
            file, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return {};
        // When the buffer is too small, n counts the ending zero as well; when the name fits, it
        // does not. So a name of 300 characters gives 301 on the first round, gets that room, and
        // gives 300 on the second.
        if (n < name.size()) {
            name.resize(n);
            return shown(name);
        }
        name.resize(n);
    }
}

DWORD linksOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info {};
    // 0 on failure rules out the several-names case of Record::isOf, so only the path can then
    // match.
    return ::GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 0;
}

bool hashFile(HANDLE file, std::uint64_t& size, std::uint64_t& hash)
{
    if (!seek(file, 0))
        return false;
    Hasher hasher;
    std::vector<char> buffer(65536);
    std::uint64_t total = 0;
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, buffer.data(), DWORD(buffer.size()), &n, nullptr))
            return false;
        if (n == 0)
            break;
        hasher.add(std::string_view(buffer.data(), n));
        total += n;
    }
    size = total;
    hash = hasher.value;
    // ReadFile moved the handle's own position, so a caller that reads on needs it back; if that
    // fails, the whole call does.
    return seek(file, 0);
}

bool holds(const std::wstring& path, std::uint64_t size, std::uint64_t hash)
{
    const Handle file = openForReading(path);
    std::uint64_t n = 0;
    std::uint64_t h = 0;
    return file.valid() && hashFile(file.get(), n, h) && n == size && h == hash;
}

std::wstring recordPath(const std::wstring& stateFolder, const std::string& identity)
{
    std::wstring name;
    win32::toWide(recordName(identity), name);
    return stateFolder + L"\\" + name;
}

bool readRecord(const std::wstring& path, Record& record)
{
    const Handle file = openForReading(path);
    std::string text;
    return file.valid() && readSmall(file.get(), text) && parseRecord(text, record);
}

bool writeRecord(const std::wstring& path, const Record& record)
{
    std::wstring tempPath;
    Handle temp = makeTemporary(path, tempPath);
    if (!temp.valid())
        return false;
    // The flush comes before the move so that the final name never leads to content not yet on
    // disk; MOVEFILE_WRITE_THROUGH holds the return until the move is done on disk too.
    if (writeAll(temp.get(), recordText(record)) && ::FlushFileBuffers(temp.get())
        && ::MoveFileExW(
            tempPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    temp.close();
    ::DeleteFileW(tempPath.c_str());
    return false;
}

bool interruptedSave(HANDLE file, Record& record)
{
    const std::wstring folder = stateFolder(false);
    const std::string identity = identityOf(file);
    if (folder.empty() || identity.empty())
        return false;
    const std::wstring path = recordPath(folder, identity);
    if (!readRecord(path, record) || !record.isOf(pathOfOpenFile(file), linksOf(file)))
        return false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    if (!hashFile(file, size, hash))
        return false; // the read itself then fails and says so
    if (!record.whole(size, hash))
        return true;
    // The save wrote all, or nothing yet, and died before it could say so:
    // the copy holds nothing the file does not.
    deleteFile(record.copy);
    ::DeleteFileW(path.c_str());
    return false;
}

// Both arguments must be read while the old file still stands at its path; afterwards that path
// leads to another file.
void forgetRecord(const std::string& identity, const std::string& oldPath)
{
    const std::wstring folder = stateFolder(false);
    if (folder.empty() || identity.empty())
        return;
    const std::wstring path = recordPath(folder, identity);
    Record record;
    // Passing 1 switches off the several-names case of isOf: only a record that names oldPath
    // goes.
    if (!readRecord(path, record) || !record.isOf(oldPath, 1))
        return;
    deleteFile(record.copy);
    ::DeleteFileW(path.c_str());
}

void removeAbandonedBeside(const std::wstring& target)
{
    removeAbandoned(target);
    removeAbandoned(copyBeside(target));
}

SaveNote::SaveNote(const std::wstring& target)
{
    const std::wstring folder = stateFolder(true);
    if (folder.empty())
        return;
    note_ = makeTemporary(folder + kNoteName, path_);
    if (note_.valid() && !writeAll(note_.get(), win32::toUtf8(target))) {
        note_.close();
        ::DeleteFileW(path_.c_str());
    }
}

SaveNote::~SaveNote()
{
    if (!note_.valid())
        return;
    note_.close();
    ::DeleteFileW(path_.c_str());
}

void cleanStateFolder()
{
    const std::wstring folder = stateFolder(false);
    if (folder.empty())
        return;
    // The notes of saves that were killed: no one holds them open.
    WIN32_FIND_DATAW found {};
    const std::wstring notes = folder + kNoteName + std::wstring(kTemporaryMark);
    const HANDLE search = ::FindFirstFileW((notes + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring note = folder + L"\\" + found.cFileName;
            // The search pattern also matches longer names; only those with exactly six characters
            // after the mark count as notes.
            if (note.size() != notes.size() + 6)
                continue;
            // Share mode 0 makes this fail while the save that wrote the note still has it open.
            Handle held(::CreateFileW(note.c_str(), GENERIC_READ | DELETE, 0, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            std::string text;
            std::wstring target;
            if (!held.valid() || !readSmall(held.get(), text) || !win32::toWide(text, target))
                continue;
            // Only while no other save of that file runs.
            const Handle file = openForReading(target);
            // Only Busy passes the note over; a target that can no longer be opened is cleaned
            // beside all the same.
            if (file.valid() && win32::lockFile(file.get(), true) == win32::Lock::Busy)
                continue;
            if (!target.empty())
                removeAbandonedBeside(target);
            // held shares nothing, so the delete by name would fail while it is open.
            held.close();
            ::DeleteFileW(note.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    // Half-made records and copies here.
    const HANDLE inFolder = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (inFolder == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring_view name = found.cFileName;
        // The length is checked first because the subtraction is unsigned and would wrap for a
        // short name.
        const std::size_t mark = name.size() > 6 + kTemporaryMark.size()
            ? name.size() - 6 - kTemporaryMark.size()
            : std::wstring_view::npos;
        // The + 1 skips the backslash. Notes the first loop passed over must last until a later
        // start, since they name the file to clean beside.
        if (mark == std::wstring_view::npos
            || name.substr(mark, kTemporaryMark.size()) != kTemporaryMark
            || name.starts_with(kNoteName + 1))
            continue;
        // With share mode 0 the open fails for a file that a running save still holds; any other
        // goes as soon as this unnamed handle closes.
        Handle(::CreateFileW((folder + L"\\" + std::wstring(name)).c_str(), DELETE, 0, nullptr,
            OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    } while (::FindNextFileW(inFolder, &found));
    ::FindClose(inFolder);
}

} // namespace runtime::saving

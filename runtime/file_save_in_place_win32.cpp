#include "runtime/file_save_in_place_win32.h"

#include "runtime/file_save_copy_win32.h"
#include "runtime/file_save_messages.h"
#include "runtime/file_save_record_win32.h"
#include "runtime/file_save_target_win32.h"
#include "runtime/file_save_write_win32.h"

#include <cstdint>

namespace runtime::saving {

using win32::Handle;

void overwriteInPlace(const std::string& path, const std::wstring& target, std::string_view bytes)
{
    Handle file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER oldSize {};
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK
        || !::GetFileSizeEx(file.get(), &oldSize))
        cannotCreate(path);
    // Without a record the next open could take a torn file for a game, and
    // without a whole copy a kill could lose the old one: no write then.
    const std::wstring folder = stateFolder(true);
    const std::string identity = identityOf(file.get());
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    if (folder.empty() || identity.empty() || !hashFile(file.get(), size, hash))
        cannotCreate(path);
    const std::wstring recordAt = recordPath(folder, identity);
    // The file's own path, as an open finds it.
    const std::string ownPath = pathOfOpenFile(file.get());
    Record earlier;
    // One of another file that had this identity before is no concern here;
    // its copy stays where it is.
    const bool hadRecord
        = readRecord(recordAt, earlier) && earlier.isOf(ownPath, linksOf(file.get()));
    // An earlier save in place died here, and the file holds neither its old
    // game nor its new one: its copy is the last whole game, and stays.
    const bool torn = hadRecord && !earlier.whole(size, hash);
    Record record;
    std::wstring copy;
    if (torn) {
        if (!win32::toWide(earlier.copy, copy) || !holds(copy, earlier.oldSize, earlier.oldHash))
            cannotCreate(path);
        record = earlier;
    } else {
        copy = keepAside(file.get(), target, identity, folder);
        if (copy.empty())
            cannotCreate(path);
        record.file = ownPath;
        record.copy = win32::toUtf8(copy);
        record.oldSize = size;
        record.oldHash = hash;
    }
    record.newSize = bytes.size();
    record.newHash = hashOf(bytes);
    // The file unchanged: a copy this save made goes, and so does its record.
    const auto nothingWritten = [&] {
        if (!torn) {
            ::DeleteFileW(copy.c_str());
            ::DeleteFileW(recordAt.c_str());
        }
        cannotCreate(path);
    };
    if (!writeRecord(recordAt, record))
        nothingWritten();
    // From here until the new game is on disk the record says the file may
    // be torn, and names the copy. The room first, before any old byte is
    // touched.
    if (bytes.size() > std::uint64_t(oldSize.QuadPart) && !cutAt(file.get(), bytes.size())) {
        cutAt(file.get(), std::uint64_t(oldSize.QuadPart));
        nothingWritten();
    }
    std::size_t written = 0;
    if (!seek(file.get(), 0) || !writeGame(file.get(), bytes, &written)
        || !cutAt(file.get(), bytes.size())) {
        if (written == 0) {
            cutAt(file.get(), std::uint64_t(oldSize.QuadPart));
            nothingWritten();
        }
        incomplete(path, shown(copy), torn);
    }
    // The copy and the record stay until the new game is known to be on
    // disk; an open meanwhile knows the new game by its hash.
    if (!flushGame(file.get()))
        notSafe(path);
    // The copy first: a record without one is harmless, as the file holds
    // the game it names.
    const bool copyGone = ::DeleteFileW(copy.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
    std::wstring earlierCopy;
    if (hadRecord && earlier.copy != record.copy && win32::toWide(earlier.copy, earlierCopy))
        ::DeleteFileW(earlierCopy.c_str());
    if (copyGone)
        ::DeleteFileW(recordAt.c_str());
}

} // namespace runtime::saving

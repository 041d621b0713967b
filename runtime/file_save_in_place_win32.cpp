#include "runtime/file_save_in_place_win32.h"

#include "runtime/file_save_copy_win32.h"
#include "runtime/file_save_messages.h"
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
    std::wstring copy;
    std::string shownCopy;
    bool made = false;
    const bool kept = keepAside(file.get(), path, target, copy, shownCopy, made);
    // Nothing written: a copy this save made goes, one left before stays.
    const auto dropOwnCopy = [&] {
        if (made)
            ::DeleteFileW(copy.c_str());
    };
    // The room first, before any old byte is touched.
    if (bytes.size() > std::uint64_t(oldSize.QuadPart) && !cutAt(file.get(), bytes.size())) {
        cutAt(file.get(), std::uint64_t(oldSize.QuadPart));
        dropOwnCopy();
        cannotCreate(path);
    }
    std::size_t written = 0;
    if (!seek(file.get(), 0) || !writeGame(file.get(), bytes, &written)
        || !cutAt(file.get(), bytes.size())) {
        if (written == 0) {
            cutAt(file.get(), std::uint64_t(oldSize.QuadPart));
            dropOwnCopy();
            cannotCreate(path);
        }
        incomplete(path, kept ? shownCopy : std::string());
    }
    // The copy stays until a save of the file is surely on disk.
    if (!flushGame(file.get()))
        notSafe(path);
    if (kept)
        ::DeleteFileW(copy.c_str());
}

} // namespace runtime::saving

/*
 * Lets the system resolve the link by opening the path, then reads the final name back from the
 * open handle.
 */
#include "runtime/file_save_target_win32.h"

#include "runtime/win32_file.h"

namespace runtime::saving {

using win32::Handle;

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
        // Below the buffer's size, n is the length without terminator; otherwise it is the room
        // needed with it, and the loop asks again.
        if (n < name.size()) {
            name.resize(n);
            break;
        }
        name.resize(n);
    }
    target = std::move(name);
    return true;
}

} // namespace runtime::saving

#include "runtime/error.h"
#include "runtime/file_save_messages.h"
#include "runtime/file_save_record_win32.h"
#include "runtime/input_file.h"
#include "runtime/win32_file.h"

#include <algorithm>

namespace runtime {

void cannotOpen(const std::string& path)
{
    throw FileError("Datei " + path + " kann nicht geöffnet werden");
}

InputFile::InputFile(const std::string& path)
    : handle_(std::intptr_t(INVALID_HANDLE_VALUE))
{
    std::wstring wide;
    if (path.empty() || !win32::toSystemPath(path, wide))
        cannotOpen(path);
    // Others may go on reading, writing and replacing it meanwhile; a folder
    // does not open without backup semantics.
    win32::Handle file(::CreateFileW(wide.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() && win32::inUse(::GetLastError()))
        throw FileError("Datei " + path
            + " wird von einem anderen Programm verwendet und kann nicht geöffnet werden");
    // Pipes, consoles and devices could stall the game.
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK)
        cannotOpen(path);
    // Not while a save writes into the file itself.
    if (win32::lockFile(file.get(), false) == win32::Lock::Busy)
        throw FileError(
            "Datei " + path + " wird gerade gespeichert und kann nicht geöffnet werden");
    // A save in place died over it: what it holds may be half of each game.
    saving::Record record;
    if (saving::interruptedSave(file.get(), record)) {
        std::wstring copy;
        win32::toWide(record.copy, copy);
        saving::interrupted(path, saving::shown(copy));
    }
    handle_ = std::intptr_t(file.release());
}

InputFile::~InputFile()
{
    ::CloseHandle(HANDLE(handle_)); // and with it the lock
}

std::ptrdiff_t InputFile::read(char* buffer, std::size_t size)
{
    DWORD n = 0;
    if (!::ReadFile(
            HANDLE(handle_), buffer, DWORD(std::min<std::size_t>(size, 1u << 30)), &n, nullptr))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return std::ptrdiff_t(n);
}

} // namespace runtime

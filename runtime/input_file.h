#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace runtime {

// A file opened for readTextFile, closed on every way out; each system has
// its own (input_file.cpp, input_file_win32.cpp).
class InputFile {
public:
    // Throws FileError "Datei %s kann nicht geöffnet werden" when the file
    // cannot be opened for reading or is a folder.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Up to size bytes: 0 at the end, and when a FIFO or device has nothing
    // waiting; -1 on a read error.
    std::ptrdiff_t read(char* buffer, std::size_t size);

private:
    std::intptr_t handle_;
};

[[noreturn]] void cannotOpen(const std::string& path);

} // namespace runtime

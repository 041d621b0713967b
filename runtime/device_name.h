#pragma once

#include <string>
#include <string_view>

namespace runtime {

// The device that a path's last component names on Windows, in capitals
// ("CON", "COM1"), or empty for a name that is a file's. Windows reads a
// name as the device whatever its case and extension, and drops trailing
// dots and blanks: "con.txt", "Nul", "com1.txt." and "aux .txt" all name
// devices, and writing to them reaches no file.
std::string windowsDeviceName(std::string_view path);

// Refuses a name that names a device, saying so; throws FileError.
[[noreturn]] void refuseDeviceName(const std::string& path, const std::string& device);

} // namespace runtime

#pragma once

#include <string>

namespace runtime {

// Whether something of that full name exists that is not a folder.
bool fileExists(const std::string& path);

} // namespace runtime

#pragma once

#include <string>
#include <string_view>

namespace runtime {

// Windows-1252 to UTF-8 and back. The five unassigned bytes map to the C1
// controls of the same number, so every byte round-trips; characters the code
// page lacks become '?'.
// Into out, over what it held, reusing its storage.
void cp1252ToUtf8(std::string_view bytes, std::string& out);
std::string utf8ToCp1252(std::string_view text);

} // namespace runtime

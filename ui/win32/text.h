#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

// Windows speaks UTF-16 at its edge; the layer keeps UTF-8.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

} // namespace ui::win32

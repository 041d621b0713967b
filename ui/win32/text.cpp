/*
 * Converts text between UTF-8 and UTF-16 with two calls each way, the first measuring and the
 * second filling.
 */
#include "ui/win32/text.h"

#include <windows.h>

namespace ui::win32 {

std::wstring toWide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // The length is passed explicitly, so n counts no terminating null and nulls inside the text
    // are converted like other characters.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string toUtf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

} // namespace ui::win32

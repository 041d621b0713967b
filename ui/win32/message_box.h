#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace ui::win32 {

// A modal box of our own: an icon, the text in full (wrapped, long names
// broken where they must be) and buttons with texts of our own, so that it
// speaks German whatever the system's language. Return presses the first
// button, Escape and the close box answer `cancelId`.
struct BoxButton {
    int id;
    std::wstring text;
};

int showBox(HWND owner, const std::wstring& title, const std::wstring& text, LPCWSTR icon,
    const std::vector<BoxButton>& buttons, int cancelId);

} // namespace ui::win32

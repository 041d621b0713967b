#pragma once

#include "ui/color.h"
#include "ui/font.h"

#include <cstdint>
#include <string>
#include <windows.h>

namespace ui::win32 {

// A colour as GDI paints it; symbolic ones from the desktop's scheme at the
// moment of the call, unless the application pinned them or keeps the
// highlight apart from colours it must not be mistaken for.
COLORREF resolveColor(ui::Color color);
// A solid brush of the colour, kept for the run.
HBRUSH brushFor(COLORREF colour);
inline HBRUSH brushFor(ui::Color color)
{
    return brushFor(resolveColor(color));
}
// Forgets the desktop's colours after the user changed the scheme.
void forgetSystemColors();

// Makes the font files in `folder` (*.ttf, *.otf) usable by this process
// alone, for the faces the desktop lacks.
void loadPrivateFonts(const std::wstring& folder);
// The face GDI is asked for: the layout's own where installed, otherwise its
// metric-compatible stand-in.
std::wstring familyOf(const std::string& name);
// The font at a pixel height (the character height), kept for the run.
HFONT fontFor(const ui::Font& font);

// A window's resolution in dots per inch, 96 where Windows cannot tell.
UINT resolutionOf(HWND hwnd);
// A 32-bit top-down bitmap to draw into; `bits`, if given, receives its pixels.
HBITMAP makeBitmap(HDC dc, int width, int height, std::uint32_t** bits = nullptr);

} // namespace ui::win32

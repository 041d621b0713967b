#pragma once

#include "ui/caption_fit.h"
#include "ui/color.h"
#include "ui/font.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
// The font at a pixel height (the character height), kept for the run; its
// quality (grey smoothing, ClearType or none) the one that keeps that size
// darkest, by measurement (smallTextQuality).
HFONT fontFor(const ui::Font& font);
// The smoothing that reads best at a pixel height: grey antialiasing, unless
// the strokes it gives are markedly fainter than whole pixels' (as small
// sizes are under some renderers), then ClearType where it keeps them dark,
// else none.
BYTE smallTextQuality(const std::wstring& family, int height, bool bold, bool italic);
// The pixels one line of text inks in that font, GDI's own measure: its
// extent (GetTextExtentPoint32) and, past it, the overhang of italics.
ui::TextInk textInk(const ui::Font& font, std::wstring_view text);
// The line's advance and height in that font, which hold its ink but for
// overhangs: cheaper than textInk, which draws it.
SIZE textExtent(const ui::Font& font, std::wstring_view text);

// A window's resolution in dots per inch, 96 where Windows cannot tell.
UINT resolutionOf(HWND hwnd);
// A 32-bit top-down bitmap to draw into; `bits`, if given, receives its pixels.
HBITMAP makeBitmap(HDC dc, int width, int height, std::uint32_t** bits = nullptr);
// Draws `text` in black on white at (x, y) into a width x height bitmap of
// its own and hands `read` its pixels (0x00RRGGBB, row by row): for
// measuring what a font inks.
void drawnBlackOnWhite(HFONT font, int width, int height, int x, int y, std::wstring_view text,
    const std::function<void(const std::uint32_t* pixels)>& read);

} // namespace ui::win32

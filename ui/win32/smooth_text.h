#pragma once

#include "ui/caption_fit.h"
#include "ui/font.h"

#include <string>
#include <windows.h>

namespace ui::win32 {

// Small text drawn four times as large and averaged down, so that GDI's
// hinting neither widens nor thins it; larger text is drawn as it is.

// The ink of a line drawn so, in whole pixels at its own size, for a box of
// that size: a line whose advance and height leave a pixel to spare in the
// box is not drawn to be measured, its ink lies inside.
ui::TextInk smoothInk(const ui::Font& font, const std::wstring& text, ui::Size box);

// Fills area with back and draws the line so in ink, its top-left corner at
// at, relative to the area's.
void drawSmoothText(HDC dc, const RECT& area, const ui::Font& font, const std::wstring& text,
    ui::Point at, COLORREF ink, COLORREF back);

} // namespace ui::win32

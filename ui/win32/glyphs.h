#pragma once

#include "ui/glyph.h"

#include <windows.h>

namespace ui::win32 {

// A glyph `size` pixels square on a background of `background`, smoothed;
// the caller owns the bitmap.
HBITMAP glyphBitmap(ui::Glyph glyph, int size, COLORREF background);

} // namespace ui::win32

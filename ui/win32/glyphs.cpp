/*
 * Renders a glyph through GdiPainter into one bitmap and shrinks it into a second, which the
 * caller gets, reading and writing both through the pixel pointers that makeBitmap fills in.
 */
#include "ui/win32/glyphs.h"

#include "ui/glyph_drawing.h"
#include "ui/win32/gdi_painter.h"
#include "ui/win32/style.h"

#include <cstdint>

namespace ui::win32 {

namespace {

// GDI draws no smooth edges itself: a glyph is drawn at kSamples times the
// wanted size, and then averaged down.
constexpr int kSamples = 4;

} // namespace

HBITMAP glyphBitmap(ui::Glyph glyph, int size, COLORREF background)
{
    if (glyph == ui::Glyph::None || size <= 0)
        return nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const int big = size * kSamples;
    std::uint32_t* large = nullptr;
    HBITMAP drawn = makeBitmap(screen, big, big, &large);
    HGDIOBJ old = SelectObject(dc, drawn);
    RECT all { 0, 0, big, big };
    HBRUSH back = CreateSolidBrush(background);
    FillRect(dc, &all, back);
    DeleteObject(back);
    {
        // The painter's scope ends while the DC still exists, so its destructor can put back the
        // old pen and brush.
        GdiPainter painter(dc);
        ui::drawGlyph(painter, glyph, ui::EdgesF { 0, 0, double(big), double(big) });
    }
    // GDI may batch its drawing; without the flush the loop could read pixels not drawn yet.
    GdiFlush();
    std::uint32_t* small = nullptr;
    HBITMAP result = makeBitmap(screen, size, size, &small);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned sum[3] = { 0, 0, 0 };
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const std::uint32_t p = large[(y * kSamples + sy) * big + x * kSamples + sx];
                    for (int k = 0; k < 3; ++k)
                        sum[k] += (p >> (8 * k)) & 0xFF;
                }
            constexpr unsigned n = kSamples * kSamples;
            // Adding n / 2 rounds to the nearest: a sum of 1000 over 16 samples gives 1008 / 16 =
            // 63. The samples' top byte is ignored and set to full here.
            small[y * size + x] = 0xFF000000u | ((sum[2] + n / 2) / n) << 16
                | ((sum[1] + n / 2) / n) << 8 | ((sum[0] + n / 2) / n);
        }
    SelectObject(dc, old);
    DeleteObject(drawn);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return result;
}

} // namespace ui::win32

/*
 * Draws the small pictures for buttons with GDI and returns them as bitmaps. glyphBitmap fills an
 * enlarged bitmap with the background colour, has one of the draw functions paint on it through a
 * Canvas, and averages each block of samples into one pixel of the result. The draw functions work
 * in grid units and paint from back to front, so the order of their calls decides what covers
 * what.
 */
#include "ui/win32/glyphs.h"

#include "ui/win32/style.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ui::win32 {

namespace {

// Every glyph is drawn on a 25-unit grid, as on Linux, at kSamples times the
// wanted size, and then averaged down: GDI draws no smooth edges itself.
constexpr double kGrid = 25.0;
// Per axis, so each pixel of the result is the mean of 16 samples.
constexpr int kSamples = 4;

struct Pt {
    double x, y;
};

// Borrows the device context and does not free it. Setting a pen or brush deletes the one selected
// before, so whoever makes a Canvas must first select objects that may be lost; glyphBitmap puts
// stock ones there, which DeleteObject does no harm to.
class Canvas {
public:
    Canvas(HDC dc, double scale)
        : dc_(dc)
        , scale_(scale)
    {
    }
    // For a glyph of 16 pixels the scale is 64 / 25 = 2.56, so 2.5 units land on sample 6.
    int at(double v) const { return int(std::lround(v * scale_)); }
    void pen(COLORREF c)
    {
        // About one grid unit wide, 3 samples at a scale of 2.56, and at least 1 for very small
        // glyphs.
        HPEN p = CreatePen(PS_SOLID, std::max(1, int(std::lround(scale_))), c);
        DeleteObject(SelectObject(dc_, p));
    }
    void brush(COLORREF c) { DeleteObject(SelectObject(dc_, CreateSolidBrush(c))); }
    void polygon(std::initializer_list<Pt> pts)
    {
        std::vector<POINT> p;
        for (const Pt& q : pts)
            p.push_back({ at(q.x), at(q.y) });
        Polygon(dc_, p.data(), int(p.size()));
    }
    void rect(double x, double y, double w, double h)
    {
        // Rectangle leaves out its right and bottom edges; the added 1 brings the outline onto the
        // same samples that polygon would use.
        Rectangle(dc_, at(x), at(y), at(x + w) + 1, at(y + h) + 1);
    }
    void line(Pt a, Pt b)
    {
        MoveToEx(dc_, at(a.x), at(a.y), nullptr);
        LineTo(dc_, at(b.x), at(b.y));
    }
    void disc(Pt c, double r)
    {
        Ellipse(dc_, at(c.x - r), at(c.y - r), at(c.x + r) + 1, at(c.y + r) + 1);
    }

private:
    HDC dc_;
    double scale_;
};

const COLORREF kOutline = RGB(64, 48, 16);

void drawOpenFolder(Canvas& c)
{
    c.pen(kOutline);
    c.brush(RGB(214, 160, 40));
    c.polygon({ { 2.5, 6.5 }, { 8.5, 6.5 }, { 10.5, 8.5 }, { 19.5, 8.5 }, { 19.5, 20.5 },
        { 2.5, 20.5 } });
    c.brush(RGB(255, 255, 255));
    c.rect(5.5, 4.5, 11, 9);
    c.brush(RGB(250, 204, 80));
    // The front flap starts at 12.5, above the sheet's lower edge at 13.5, so the sheet seems to
    // stand inside the folder.
    c.polygon({ { 6.5, 12.5 }, { 23.5, 12.5 }, { 19.5, 20.5 }, { 2.5, 20.5 } });
}

void drawSaveDisk(Canvas& c)
{
    const COLORREF body = RGB(40, 70, 150);
    c.pen(RGB(16, 24, 56));
    c.brush(body);
    c.polygon({ { 2.5, 2.5 }, { 19.5, 2.5 }, { 22.5, 5.5 }, { 22.5, 22.5 }, { 2.5, 22.5 } });
    c.brush(RGB(200, 204, 210));
    c.rect(6.5, 2.5, 11, 7);
    c.brush(body);
    // The body's colour on the light shutter makes its slot look like a hole.
    c.rect(13.5, 3.5, 2, 5);
    c.brush(RGB(255, 255, 255));
    c.rect(5.5, 13.5, 14, 9);
    c.pen(RGB(120, 120, 140));
    c.line({ 7.5, 16.5 }, { 17.5, 16.5 });
    c.line({ 7.5, 19.5 }, { 17.5, 19.5 });
}

void drawClose(Canvas& c)
{
    // A door standing open with an arrow leading out of it.
    c.pen(kOutline);
    c.brush(RGB(150, 150, 150));
    c.rect(3.5, 2.5, 12, 20);
    c.brush(RGB(176, 110, 50));
    // The leaf shares its left edge with the frame, and its free side reaches down to 24.5, below
    // the frame, which makes it lean towards the viewer.
    c.polygon({ { 3.5, 2.5 }, { 10.5, 5.5 }, { 10.5, 24.5 }, { 3.5, 22.5 } });
    c.brush(kOutline);
    c.disc({ 8.8, 14.0 }, 0.9);
    c.pen(RGB(0, 80, 0));
    c.brush(RGB(40, 170, 40));
    c.polygon({ { 12.5, 10.5 }, { 17.5, 10.5 }, { 17.5, 7.0 }, { 23.5, 12.5 }, { 17.5, 18.0 },
        { 17.5, 14.5 }, { 12.5, 14.5 } });
}

} // namespace

// The caller owns the bitmap and has to delete it. Glyph::None or a size of zero or less gives
// null.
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
    // The context's own pen and brush are kept aside here, out of reach of Canvas, and selected
    // again before the context is deleted.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    {
        Canvas canvas(dc, big / kGrid);
        switch (glyph) {
        case ui::Glyph::OpenFolder:
            drawOpenFolder(canvas);
            break;
        case ui::Glyph::SaveDisk:
            drawSaveDisk(canvas);
            break;
        case ui::Glyph::Close:
            drawClose(canvas);
            break;
        case ui::Glyph::None:
            break;
        }
    }
    // Putting the old pen back hands over the last one Canvas made, which is freed here; the brush
    // goes the same way.
    DeleteObject(SelectObject(dc, oldPen));
    DeleteObject(SelectObject(dc, oldBrush));
    // GDI may still hold drawing calls in its batch, and the samples are read straight from memory
    // next.
    GdiFlush();
    std::uint32_t* small = nullptr;
    HBITMAP result = makeBitmap(screen, size, size, &small);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned sum[3] = { 0, 0, 0 };
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // With size 16, pixel x = 2, y = 1 reads columns 8 to 11 of rows 4 to 7,
                    // starting at index 4 * 64 + 8 = 264.
                    const std::uint32_t p = large[(y * kSamples + sy) * big + x * kSamples + sx];
                    for (int k = 0; k < 3; ++k)
                        sum[k] += (p >> (8 * k)) & 0xFF;
                }
            constexpr unsigned n = kSamples * kSamples;
            // Adding n / 2 rounds to the nearest value: 10 white and 6 black samples sum to 2550,
            // and 2558 / 16 gives 159. The top byte is set to opaque rather than averaged, as GDI
            // drawing does not maintain it.
            small[y * size + x] = 0xFF000000u | ((sum[2] + n / 2) / n) << 16
                | ((sum[1] + n / 2) / n) << 8 | ((sum[0] + n / 2) / n);
        }
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(drawn);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return result;
}

} // namespace ui::win32

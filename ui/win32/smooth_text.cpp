#include "ui/win32/smooth_text.h"

#include "ui/win32/style.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ui::win32 {

namespace {

// Small text is drawn this many times as large and averaged down, so that
// GDI's hinting neither widens nor thins it; from kLargeText pixels on it
// does neither, and is drawn as it is.
constexpr int kSmallScale = 4;
constexpr int kLargeText = 16;

int scaleFor(const ui::Font& font)
{
    return font.height < kLargeText ? kSmallScale : 1;
}

// How much of each pixel of a width x height area a line of text covers,
// 0 to 255, drawn at (x, y): drawn scaleFor times as large in black on
// white and averaged down.
std::vector<int> coverage(
    const ui::Font& font, const std::wstring& text, int x, int y, int width, int height)
{
    std::vector<int> cover(std::size_t(std::max(0, width * height)), 0);
    if (text.empty() || width <= 0 || height <= 0)
        return cover;
    const int kScale = scaleFor(font);
    ui::Font large = font;
    large.height = font.height * kScale;
    const int w = width * kScale, h = height * kScale;
    drawnBlackOnWhite(
        fontFor(large), w, h, x * kScale, y * kScale, text, [&](const std::uint32_t* bits) {
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    cover[std::size_t((row / kScale) * width + col / kScale)]
                        += 255 - int(bits[row * w + col] & 0xFF);
        });
    for (int& c : cover)
        c /= kScale * kScale;
    return cover;
}

} // namespace

ui::TextInk smoothInk(const ui::Font& font, const std::wstring& text, ui::Size box)
{
    const int kScale = scaleFor(font);
    ui::Font large = font;
    large.height = font.height * kScale;
    const SIZE extent = textExtent(large, text);
    const int width = (extent.cx + kScale - 1) / kScale, height = (extent.cy + kScale - 1) / kScale;
    if (!text.empty() && width + 1 < box.width && height <= box.height)
        return { 0, 0, width, height - 1 };
    const ui::TextInk big = textInk(large, text);
    if (big.empty())
        return big;
    const auto down
        = [kScale](int v) { return v >= 0 ? v / kScale : -((-v + kScale - 1) / kScale); };
    return { down(big.left), down(big.top), down(big.right), down(big.bottom) };
}

void drawSmoothText(HDC dc, const RECT& area, const ui::Font& font, const std::wstring& text,
    ui::Point at, COLORREF ink, COLORREF back)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    std::uint32_t* small = nullptr;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP picture = makeBitmap(mem, width, height, &small);
    HGDIOBJ oldPicture = SelectObject(mem, picture);
    const std::vector<int> cover = coverage(font, text, at.x, at.y, width, height);
    for (int i = 0; i < width * height; ++i) {
        const int a = cover[std::size_t(i)];
        const auto mix = [a](int from, int to) { return (from * (255 - a) + to * a + 127) / 255; };
        small[i] = std::uint32_t(mix(GetBValue(back), GetBValue(ink)))
            | std::uint32_t(mix(GetGValue(back), GetGValue(ink))) << 8
            | std::uint32_t(mix(GetRValue(back), GetRValue(ink))) << 16;
    }
    BitBlt(dc, area.left, area.top, width, height, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldPicture);
    DeleteObject(picture);
    DeleteDC(mem);
}

} // namespace ui::win32

#include "ui/win32/peer_kinds.h"
#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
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
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap = makeBitmap(dc, w, h, &bits);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, fontFor(large));
    RECT all { 0, 0, w, h };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, x * kScale, y * kScale, text.c_str(), int(text.size()));
    GdiFlush();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            cover[std::size_t((row / kScale) * width + col / kScale)]
                += 255 - int(bits[row * w + col] & 0xFF);
    for (int& c : cover)
        c /= kScale * kScale;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return cover;
}

// The ink of a caption drawn so, in whole pixels at its own size, in a box
// of that size. A line whose advance and height leave a pixel to spare in
// the box is not drawn to be measured: its ink lies inside.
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

// Static texts, and labels outside a cell grid: a caption on one line, on
// its container's background.
class StaticPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;
    void create(HWND parent) override
    {
        attach(makeChild(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, parent), true);
    }
    bool followsEnabled() const override { return false; }
    // The caption whole in its box at every zoom: at the zoom's height, or
    // the next smaller whole height that fits, and its ink moved inside the
    // box (ui::fitCaption), measured as it is drawn.
    void syncFont() override
    {
        const ui::Font zoomed = zoom().font(control_.font());
        const ui::Rect box = zoom().toPixels(control_.bounds());
        const std::wstring text = toWide(control_.caption());
        fit_ = ui::fitCaption(zoomed.height, { box.width, box.height }, [&](int height) {
            ui::Font f = zoomed;
            f.height = height;
            return smoothInk(f, text, { box.width, box.height });
        });
        drawn_ = zoomed;
        drawn_.height = fit_.height;
        SendMessageW(hwnd_, WM_SETFONT, WPARAM(fontFor(drawn_)), TRUE);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    void syncBounds() override
    {
        WindowPeer::syncBounds();
        syncFont();
    }
    HBRUSH colours(HDC dc) override
    {
        SetTextColor(dc, resolveColor(control_.font().color));
        SetBkMode(dc, TRANSPARENT);
        const ui::Control* under = control_.parent() ? control_.parent() : &control_;
        return brushFor(under->color());
    }
    bool handle(UINT msg, WPARAM, LPARAM, LRESULT& result) override
    {
        if (msg == WM_PAINT) {
            paintCaption();
            result = 0;
            return true;
        }
        if (msg == WM_NCHITTEST) {
            // Presses go to the container, as on a painted label.
            result = HTTRANSPARENT;
            return true;
        }
        return false;
    }

private:
    // Drawn here rather than by the native control, which can neither move
    // the text nor keep small sizes whole: GDI's hinting widens and thins
    // them. The caption is drawn four times as large and averaged down, as
    // the glyphs are, on the container's background at the fitted offset.
    void paintCaption()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        RECT client;
        GetClientRect(hwnd_, &client);
        const int width = client.right, height = client.bottom;
        const COLORREF ink = resolveColor(control_.font().color);
        const ui::Control* under = control_.parent() ? control_.parent() : &control_;
        const COLORREF back = resolveColor(under->color());
        std::uint32_t* small = nullptr;
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP picture = makeBitmap(mem, std::max(1, width), std::max(1, height), &small);
        HGDIOBJ oldPicture = SelectObject(mem, picture);
        const std::vector<int> cover = coverage(
            drawn_, toWide(control_.caption()), fit_.offset.x, fit_.offset.y, width, height);
        for (int i = 0; i < width * height; ++i) {
            const int a = cover[std::size_t(i)];
            const auto mix
                = [a](int from, int to) { return (from * (255 - a) + to * a + 127) / 255; };
            small[i] = std::uint32_t(mix(GetBValue(back), GetBValue(ink)))
                | std::uint32_t(mix(GetGValue(back), GetGValue(ink))) << 8
                | std::uint32_t(mix(GetRValue(back), GetRValue(ink))) << 16;
        }
        BitBlt(dc, 0, 0, width, height, mem, 0, 0, SRCCOPY);
        SelectObject(mem, oldPicture);
        DeleteObject(picture);
        DeleteDC(mem);
        EndPaint(hwnd_, &ps);
    }

    ui::Font drawn_;
    ui::CaptionFit fit_;
};

} // namespace

std::unique_ptr<WindowPeer> makeStaticPeer(ui::Control& control, FormPeer& form)
{
    return std::make_unique<StaticPeer>(control, form);
}

} // namespace ui::win32

#include "ui/win32/style.h"

#include "ui/application.h"
#include "ui/font_stand_ins.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ui::win32 {

namespace {

COLORREF fromRgb(ui::Color c)
{
    return RGB(c.red(), c.green(), c.blue());
}

// The desktop's highlight, as the cells show it, until the scheme changes.
bool highlightKnown = false;
// Holds a value only while highlightKnown is true.
COLORREF highlight = 0;

COLORREF systemColor(ui::SystemColor color)
{
    switch (color) {
    case ui::SystemColor::Highlight:
        return GetSysColor(COLOR_HIGHLIGHT);
    case ui::SystemColor::WindowFrame:
        return GetSysColor(COLOR_WINDOWFRAME);
    case ui::SystemColor::BtnFace:
        return GetSysColor(COLOR_BTNFACE);
    case ui::SystemColor::WindowText:
        return GetSysColor(COLOR_WINDOWTEXT);
    }
    return 0;
}

// Whether a desktop colour looks like another colour among those the
// application keeps apart.
bool passesForAnother(COLORREF colour, ui::SystemColor self)
{
    for (ui::Color other : ui::Application::instance().highlightUnlike()) {
        // The colour itself may be in the list and would always match.
        if (other.isSystem() && other.systemColor() == self)
            continue;
        if ((other.isSystem() ? systemColor(other.systemColor()) : fromRgb(other)) == colour)
            return true;
    }
    // This cannot loop: for the highlight, resolveColor() takes the branch that does not call this
    // function.
    return colour == ui::win32::resolveColor(ui::clHighlight);
}

} // namespace

COLORREF resolveColor(ui::Color color)
{
    if (!color.isSystem())
        return fromRgb(color);
    const ui::Application& app = ui::Application::instance();
    const ui::SystemColor which = color.systemColor();
    if (which != ui::SystemColor::Highlight) {
        // Windows names every colour of the scheme, and its users know
        // them: a colour the application pinned stands in only where the
        // desktop's own would pass for another one a cell can have (the
        // classic scheme's black window frame for a settled miss).
        const COLORREF own = systemColor(which);
        // The pinned colour is resolved in turn, so it may be a system colour as well.
        if (const std::optional<ui::Color> pinned = app.pinnedSystemColor(which))
            if (passesForAnother(own, which))
                return resolveColor(*pinned);
        return own;
    }
    if (!highlightKnown) {
        highlight = systemColor(which);
        // A colour that marks a state must not pass for the highlight.
        for (ui::Color avoid : app.highlightUnlike())
            if (!avoid.isSystem() && fromRgb(avoid) == highlight) {
                const ui::Color instead = app.highlightInstead();
                // Not through resolveColor(): highlightKnown is still false here, so a replacement
                // that named the highlight would recurse without end.
                highlight
                    = instead.isSystem() ? systemColor(instead.systemColor()) : fromRgb(instead);
                break;
            }
        highlightKnown = true;
    }
    return highlight;
}

void forgetSystemColors()
{
    // The other system colours are read afresh on every call, and brushes are kept by colour
    // value, so neither needs clearing.
    highlightKnown = false;
}

HBRUSH brushFor(COLORREF colour)
{
    // Looked up and inserted in one step; the brush is made only when the colour is new.
    static std::unordered_map<COLORREF, HBRUSH> brushes;
    auto [it, added] = brushes.try_emplace(colour, nullptr);
    if (added)
        it->second = CreateSolidBrush(colour);
    return it->second;
}

namespace {

int CALLBACK noteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, as one match is enough.
    return 0;
}

bool installed(const std::wstring& face)
{
    LOGFONTW query {};
    // With this character set the enumeration covers a face whatever scripts it has.
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &query, noteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

} // namespace

void loadPrivateFonts(const std::wstring& folder)
{
    // The folder comes without a closing backslash. FR_PRIVATE keeps the fonts to this process and
    // out of what other programs can use.
    for (const wchar_t* pattern : { L"\\*.ttf", L"\\*.otf" }) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + pattern).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do
            AddFontResourceExW((folder + L"\\" + found.cFileName).c_str(), FR_PRIVATE, nullptr);
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
}

std::wstring familyOf(const std::string& name)
{
    static std::map<std::string, std::wstring> chosen;
    if (auto it = chosen.find(name); it != chosen.end())
        return it->second;
    // The stand-ins keep the layout's widths; the Linux build shows the same.
    std::wstring family = toWide(name);
    const std::string standIn(ui::fontStandIn(name));
    if (standIn != name && !installed(family) && installed(toWide(standIn)))
        family = toWide(standIn);
    chosen.emplace(name, family);
    return family;
}

namespace {

int CALLBACK noteWeight(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM weights)
{
    reinterpret_cast<std::vector<LONG>*>(weights)->push_back(font->lfWeight);
    return 1;
}

// The weight that asks a family for its own bold face: the heaviest of its
// faces where it has several (URW Bookman's Demi, which Wine takes as 400
// and Windows as 600, while 700 would get its Light made bold), else 700,
// which a one-weight family makes bold itself.
LONG boldWeight(const std::wstring& family)
{
    static std::map<std::wstring, LONG> chosen;
    if (auto it = chosen.find(family); it != chosen.end())
        return it->second;
    LOGFONTW query {};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, family.c_str(), LF_FACESIZE);
    std::vector<LONG> weights;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &query, noteWeight, reinterpret_cast<LPARAM>(&weights), 0);
    ReleaseDC(nullptr, dc);
    LONG weight = FW_BOLD;
    if (!weights.empty()) {
        const auto [lightest, heaviest] = std::minmax_element(weights.begin(), weights.end());
        if (*heaviest > *lightest)
            weight = *heaviest;
    }
    chosen.emplace(family, weight);
    return weight;
}

HFONT makeFont(const std::wstring& family, int height, bool bold, bool italic, BYTE quality)
{
    LOGFONTW lf {};
    // Negative: the character height, not the cell's.
    lf.lfHeight = -height;
    lf.lfWeight = bold ? boldWeight(family) : FW_NORMAL;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = quality;
    lstrcpynW(lf.lfFaceName, family.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

// How dark a sample line comes out in a font, black on white: the sum of
// every pixel's darkness, 0 to 255 each, over its three colours.
long long darkness(HFONT font)
{
    constexpr int kWidth = 256, kHeight = 64;
    static const wchar_t kSample[] = L"Versuche insgesamt: 2025";
    long long sum = 0;
    drawnBlackOnWhite(font, kWidth, kHeight, 2, 2, kSample, [&](const std::uint32_t* bits) {
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const std::uint32_t p = bits[i];
            sum += 3 * 255 - int(p & 0xFF) - int((p >> 8) & 0xFF) - int((p >> 16) & 0xFF);
        }
    });
    return sum;
}

} // namespace

BYTE smallTextQuality(const std::wstring& family, int height, bool bold, bool italic)
{
    constexpr int kMeasuredUpTo = 16;
    using Key = std::tuple<std::wstring, int, bool, bool>;
    static std::map<Key, BYTE> chosen;
    // Large text keeps its strokes whatever the smoothing.
    if (height >= kMeasuredUpTo)
        return ANTIALIASED_QUALITY;
    const Key key { family, height, bold, italic };
    if (auto it = chosen.find(key); it != chosen.end())
        return it->second;
    const auto measure = [&](BYTE quality) {
        HFONT f = makeFont(family, height, bold, italic, quality);
        const long long d = darkness(f);
        DeleteObject(f);
        return d;
    };
    // Whole pixels are the darkest a line can be; smoothing that keeps at
    // least three quarters of that reads as well and looks better.
    const long long whole = measure(NONANTIALIASED_QUALITY);
    BYTE quality = ANTIALIASED_QUALITY;
    if (4 * measure(ANTIALIASED_QUALITY) < 3 * whole)
        quality = 4 * measure(CLEARTYPE_QUALITY) < 3 * whole ? NONANTIALIASED_QUALITY
                                                             : CLEARTYPE_QUALITY;
    chosen.emplace(key, quality);
    return quality;
}

ui::TextInk textInk(const ui::Font& font, std::wstring_view text)
{
    using Key = std::tuple<std::string, int, bool, bool, std::wstring>;
    static std::map<Key, ui::TextInk> measured;
    const Key key { font.name, font.height, font.bold, font.italic, std::wstring(text) };
    if (auto it = measured.find(key); it != measured.end())
        return it->second;
    ui::TextInk ink;
    if (text.empty())
        return ink;
    const SIZE extent = textExtent(font, text);
    // Drawn black on white with room for overhangs on every side, and the
    // inked pixels counted: the glyphs as they are drawn, not their advances.
    const int pad = std::max<int>(4, extent.cy / 4);
    const int width = extent.cx + 2 * pad;
    const int height = extent.cy + 2 * pad;
    ink = { width, height, -1, -1 };
    drawnBlackOnWhite(fontFor(font), width, height, pad, pad, text, [&](const std::uint32_t* bits) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((bits[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                    ink.left = std::min(ink.left, x - pad);
                    ink.right = std::max(ink.right, x - pad);
                    ink.top = std::min(ink.top, y - pad);
                    ink.bottom = std::max(ink.bottom, y - pad);
                }
    });
    if (ink.right < 0 && ink.left > 0)
        ink = {};
    measured.emplace(key, ink);
    return ink;
}

void drawnBlackOnWhite(HFONT font, int width, int height, int x, int y, std::wstring_view text,
    const std::function<void(const std::uint32_t* pixels)>& read)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap = makeBitmap(dc, width, height, &bits);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all { 0, 0, width, height };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, x, y, text.data(), int(text.size()));
    GdiFlush();
    read(bits);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

SIZE textExtent(const ui::Font& font, std::wstring_view text)
{
    SIZE extent {};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, fontFor(font));
    GetTextExtentPoint32W(dc, text.data(), int(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return extent;
}

HFONT fontFor(const ui::Font& font)
{
    using Key = std::tuple<std::string, int, bool, bool>;
    static std::map<Key, HFONT> fonts;
    const Key key { font.name, font.height, font.bold, font.italic };
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second;
    const std::wstring family = familyOf(font.name);
    HFONT made = makeFont(family, font.height, font.bold, font.italic,
        smallTextQuality(family, font.height, font.bold, font.italic));
    fonts.emplace(key, made);
    return made;
}

UINT resolutionOf(HWND hwnd)
{
    // Windows 10's own function, where it has it.
    using Fn = UINT(WINAPI*)(HWND);
    // Looked up at run time, because a direct import would keep the program from starting on a
    // Windows without the function.
    static const Fn get = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = get ? get(hwnd) : 0;
    // Zero stands for a missing function or an invalid window; 96 is Windows' unscaled resolution.
    return dpi ? dpi : 96;
}

HBITMAP makeBitmap(HDC dc, int width, int height, std::uint32_t** bits)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative makes the top row come first in memory. Rows of 32-bit pixels need no padding, so
    // in a bitmap 10 wide the pixel at x 3, y 2 is bits[23].
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* data = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &data, nullptr, 0);
    // The pixels belong to the bitmap and go when it is deleted; a caller that only draws through
    // GDI can pass null.
    if (bits)
        *bits = static_cast<std::uint32_t*>(data);
    return bitmap;
}

} // namespace ui::win32

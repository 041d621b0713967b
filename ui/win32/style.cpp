#include "ui/win32/style.h"

#include "ui/application.h"
#include "ui/font_stand_ins.h"
#include "ui/win32/text.h"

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
        if (other.isSystem() && other.systemColor() == self)
            continue;
        if ((other.isSystem() ? systemColor(other.systemColor()) : fromRgb(other)) == colour)
            return true;
    }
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
    highlightKnown = false;
}

HBRUSH brushFor(COLORREF colour)
{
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
    return 0;
}

bool installed(const std::wstring& face)
{
    LOGFONTW query {};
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

HFONT fontFor(const ui::Font& font)
{
    using Key = std::tuple<std::string, int, bool, bool>;
    static std::map<Key, HFONT> fonts;
    const Key key { font.name, font.height, font.bold, font.italic };
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second;
    LOGFONTW lf {};
    // Negative: the character height, not the cell's.
    lf.lfHeight = -font.height;
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(lf.lfFaceName, familyOf(font.name).c_str(), LF_FACESIZE);
    HFONT made = CreateFontIndirectW(&lf);
    fonts.emplace(key, made);
    return made;
}

UINT resolutionOf(HWND hwnd)
{
    // Windows 10's own function, where it has it.
    using Fn = UINT(WINAPI*)(HWND);
    static const Fn get = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = get ? get(hwnd) : 0;
    return dpi ? dpi : 96;
}

HBITMAP makeBitmap(HDC dc, int width, int height, std::uint32_t** bits)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* data = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &data, nullptr, 0);
    if (bits)
        *bits = static_cast<std::uint32_t*>(data);
    return bitmap;
}

} // namespace ui::win32

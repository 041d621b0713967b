#pragma once

// What the reference windows share with the game under Windows and Wine: the
// fonts shipped beside the program, loaded for this process only, and the
// choice of a family that the system has.
#include <string>
#include <windows.h>

namespace bench {

// Loads every font file of `folder` (default: "fonts" beside the program)
// for this process only, as the game does.
inline void loadFonts(const wchar_t* folder)
{
    std::wstring dir;
    if (folder) {
        dir = folder;
    } else {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        dir = path;
        dir = dir.substr(0, dir.find_last_of(L"\\/") + 1) + L"fonts";
    }
    for (const wchar_t* pattern : { L"\\*.ttf", L"\\*.otf" }) {
        WIN32_FIND_DATAW found;
        const HANDLE h = FindFirstFileW((dir + pattern).c_str(), &found);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        do
            AddFontResourceExW((dir + L"\\" + found.cFileName).c_str(), FR_PRIVATE, nullptr);
        while (FindNextFileW(h, &found));
        FindClose(h);
    }
}

inline bool hasFamily(const wchar_t* family)
{
    LOGFONTW want {};
    want.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(want.lfFaceName, family, LF_FACESIZE);
    bool found = false;
    const HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &want,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM p) -> int {
            *reinterpret_cast<bool*>(p) = true;
            return 0;
        },
        LPARAM(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// The first family of the two that the system has: the classic one, else
// its metric-compatible stand-in.
inline HFONT font(const wchar_t* family, const wchar_t* standIn, int pixels, bool bold, bool italic)
{
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
        DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
        hasFamily(family) ? family : standIn);
}

inline const wchar_t* fontFolder(int argc, wchar_t** argv)
{
    return argc > 1 ? argv[1] : nullptr;
}

} // namespace bench

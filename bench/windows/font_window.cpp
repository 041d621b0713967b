// The yardstick for the game's start-up under Windows: a native window of the
// game's size and place with what its fonts cost, and nothing of the game. A
// menu bar, a push button, a read-only edit field and labels in the three
// families and sizes the game shows, from the fonts shipped beside it.
//
// usage: font_window [FONT_FOLDER]
#include "reference.h"

#include <shellapi.h>

namespace {

HFONT sans, title, message, small;

void label(HWND parent, const wchar_t* text, HFONT f, int x, int y, int w, int h)
{
    const HWND l = CreateWindowExW(
        0, L"STATIC", text, WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr, nullptr, nullptr);
    SendMessageW(l, WM_SETFONT, WPARAM(f), FALSE);
}

LRESULT CALLBACK windowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        label(w, L"Spiel:", title, 24, 16, 85, 36);
        label(w, L"Treffer!", message, 40, 320, 63, 26);
        label(w, L"A", small, 340, 30, 15, 15);
        label(w, L"Versuche insgesamt:", sans, 40, 404, 102, 17);
        const HWND button = CreateWindowExW(0, L"BUTTON", L"Spiel starten",
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 64, 112, 185, 25, w, nullptr,
            nullptr, nullptr);
        SendMessageW(button, WM_SETFONT, WPARAM(sans), FALSE);
        const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"2025",
            WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 40, 424, 105, 21, w, nullptr,
            nullptr, nullptr);
        SendMessageW(edit, WM_SETFONT, WPARAM(sans), FALSE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    bench::loadFonts(bench::fontFolder(argc, argv));
    sans = bench::font(L"MS Sans Serif", L"Liberation Sans", 11, false, false);
    title = bench::font(L"Bookman Old Style", L"URW Bookman", 28, true, false);
    message = bench::font(L"Calibri", L"Carlito", 21, true, true);
    small = bench::font(L"Calibri", L"Carlito", 12, true, false);

    WNDCLASSW wc {};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"FontWindow";
    RegisterClassW(&wc);

    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 1, L"\u00d6ffnen...");
    const HMENU game = CreatePopupMenu();
    AppendMenuW(game, MF_STRING, 2, L"Starten");
    AppendMenuW(game, MF_STRING, 3, L"Beenden");
    AppendMenuW(bar, MF_POPUP, UINT_PTR(file), L"&Datei");
    AppendMenuW(bar, MF_POPUP, UINT_PTR(game), L"&Spiel");

    const HWND w = CreateWindowExW(0, L"FontWindow", L"Fonts", WS_OVERLAPPEDWINDOW, 200, 146, 1067,
        821, nullptr, bar, instance, nullptr);
    ShowWindow(w, show);
    UpdateWindow(w);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}

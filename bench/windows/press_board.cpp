// The yardstick for a shot under Windows: a window of the game's size and
// place whose 45 x 45 board repaints the one cell pressed, in the game's
// colours, and nothing else.
#include <algorithm>
#include <windows.h>

namespace {

constexpr int kSide = 45;
constexpr int kCell = 15;
// Where the game has its board's top-left cell in its client area.
constexpr int kBoardX = 334;
constexpr int kBoardY = 54;

// Row-major, one colour per cell; it is the only state the press and paint handlers share.
COLORREF colours[kSide * kSide];

LRESULT CALLBACK boardProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN: {
        // A press at 100, 50 gives column 6 and row 3, so index 3 * 45 + 6 = 141.
        const int col = short(LOWORD(lp)) / kCell, row = short(HIWORD(lp)) / kCell;
        if (col < 0 || row < 0 || col >= kSide || row >= kSide)
            return 0;
        colours[row * kSide + col] = RGB(0, 128, 0);
        const RECT cell { col * kCell, row * kCell, col * kCell + kCell, row * kCell + kCell };
        // Only queues the cell for WM_PAINT; FALSE skips erasing, since painting covers the whole
        // cell.
        InvalidateRect(w, &cell, FALSE);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        const HDC dc = BeginPaint(w, &ps);
        const RECT& r = ps.rcPaint;
        // The right and bottom edges of rcPaint are exclusive, hence the - 1: a cell spanning 90
        // to 105 gives 104 / 15 = 6, so column 7 is not repainted.
        const int c0 = int(r.left) / kCell, c1 = std::min(kSide - 1, int(r.right - 1) / kCell);
        const int r0 = int(r.top) / kCell, r1 = std::min(kSide - 1, int(r.bottom - 1) / kCell);
        const HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) {
                RECT cell { col * kCell, row * kCell, col * kCell + kCell, row * kCell + kCell };
                FillRect(dc, &cell, black);
                // Shrinking by one pixel a side leaves a black border around a 13 x 13 centre.
                InflateRect(&cell, -1, -1);
                SetDCBrushColor(dc, colours[row * kSide + col]);
                // The stock DC_BRUSH takes the colour just set, so no brush is created or freed
                // per cell.
                FillRect(dc, &cell, HBRUSH(GetStockObject(DC_BRUSH)));
            }
        EndPaint(w, &ps);
        return 0;
    }
    }
    return DefWindowProcW(w, msg, wp, lp);
}

LRESULT CALLBACK windowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    // Must precede window creation, as the first paint reads these colours.
    for (COLORREF& c : colours)
        c = GetSysColor(COLOR_HIGHLIGHT);
    WNDCLASSW wc {};
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpfnWndProc = windowProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"PressWindow";
    RegisterClassW(&wc);
    wc.lpfnWndProc = boardProc;
    // With no class brush the board is not erased before painting, which avoids an extra fill and
    // flicker.
    wc.hbrBackground = nullptr;
    wc.lpszClassName = L"PressBoard";
    RegisterClassW(&wc);

    // Width and height are those of the outer window, frame and caption included.
    const HWND w = CreateWindowExW(0, L"PressWindow", L"Board", WS_OVERLAPPEDWINDOW, 200, 146, 1067,
        821, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"PressBoard", nullptr, WS_CHILD | WS_VISIBLE, kBoardX, kBoardY,
        kSide * kCell, kSide * kCell, w, nullptr, instance, nullptr);
    ShowWindow(w, show);
    UpdateWindow(w);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0)
        DispatchMessageW(&m);
    return 0;
}

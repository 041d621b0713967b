#include "ui/graphic_drawing.h"
#include "ui/shape.h"
#include "ui/win32/gdi_painter.h"
#include "ui/win32/style.h"
#include "ui/win32/window_peer.h"
#include "ui/zoom.h"

#include <algorithm>
#include <vector>

// How a window peer paints its graphic children (a grid's cells and
// labels), and when.

namespace ui::win32 {

void WindowPeer::queueRepaint(const RECT& r)
{
    // A cell's colour and state change together: one repaint for both.
    if (std::any_of(pendingRepaints_.begin(), pendingRepaints_.end(),
            [&](const RECT& queued) { return EqualRect(&queued, &r); }))
        return;
    pendingRepaints_.push_back(r);
    if (this != gridInInput && !flushPosted_) {
        flushPosted_ = true;
        PostMessageW(hwnd_, kFlushRepaints, 0, 0);
    }
}

namespace {

// A few places each on its own; a whole grid's worth as one area.
std::vector<RECT> coalesced(std::vector<RECT>& places)
{
    constexpr std::size_t kFew = 16;
    std::vector<RECT> areas;
    areas.swap(places);
    if (areas.size() > kFew) {
        RECT all = areas.front();
        for (const RECT& r : areas)
            UnionRect(&all, &all, &r);
        areas.assign(1, all);
    }
    return areas;
}

} // namespace

void WindowPeer::flushRepaints()
{
    flushPosted_ = false;
    for (const RECT& r : coalesced(pendingRepaints_))
        InvalidateRect(hwnd_, &r, FALSE);
    UpdateWindow(hwnd_);
}

void WindowPeer::paintNow()
{
    if (pendingRepaints_.empty())
        return;
    // A press's cells, drawn at once rather than through WM_PAINT, whose
    // invalidation, update region and BeginPaint take Wine longer than the
    // drawing itself. Each place is painted whole, so nothing else needs
    // to be invalid for it.
    HDC dc = GetDC(hwnd_);
    for (const RECT& r : coalesced(pendingRepaints_))
        paintArea(dc, r);
    ReleaseDC(hwnd_, dc);
    // On the screen before the native controls that the same input changed
    // paint themselves: Wine shows a window's drawing only once its thread
    // finds no message it looks for, and the counters' texts would keep a
    // pressed cell from the screen.
    MSG none;
    PeekMessageW(&none, hwnd_, kNoMessage, kNoMessage, PM_NOREMOVE);
}

void WindowPeer::paint()
{
    // The parts of the update region one by one, while there are few, so
    // that a press far from the last one paints its two cells and nothing
    // between them.
    constexpr DWORD kFewParts = 16;
    std::vector<RECT> parts;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetUpdateRgn(hwnd_, region, FALSE) == COMPLEXREGION) {
        std::vector<char> data(GetRegionData(region, 0, nullptr));
        auto* rects = reinterpret_cast<RGNDATA*>(data.data());
        if (!data.empty() && GetRegionData(region, DWORD(data.size()), rects)
            && rects->rdh.nCount <= kFewParts) {
            const RECT* first = reinterpret_cast<const RECT*>(rects->Buffer);
            parts.assign(first, first + rects->rdh.nCount);
        }
    }
    DeleteObject(region);
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd_, &ps);
    if (parts.empty())
        parts.push_back(ps.rcPaint);
    for (const RECT& area : parts)
        paintArea(screen, area);
    EndPaint(hwnd_, &ps);
}

namespace {

// The drawing surface of small areas, kept for the next paint: a press
// repaints a cell or two, and making a bitmap for each costs more than
// painting them.
class SmallCanvas {
public:
    static constexpr int kSide = 128;
    ~SmallCanvas()
    {
        if (dc_) {
            SelectObject(dc_, old_);
            DeleteObject(bitmap_);
            DeleteDC(dc_);
        }
    }
    HDC get(HDC screen)
    {
        if (!dc_) {
            dc_ = CreateCompatibleDC(screen);
            bitmap_ = makeBitmap(screen, kSide, kSide);
            old_ = SelectObject(dc_, bitmap_);
        }
        return dc_;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

SmallCanvas smallCanvas;

} // namespace

void WindowPeer::paintArea(HDC screen, const RECT& area)
{
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    if (w <= 0 || h <= 0)
        return;
    // What shows in the area, and whether shapes hide all of it: they fill
    // their whole box, so the background under them need not be drawn.
    constexpr std::size_t kFewShapes = 16;
    std::vector<const ui::Control*> shown;
    std::size_t looked = 0;
    HRGN uncovered = CreateRectRgnIndirect(&area);
    bool covered = false;
    // Labels may reach kLabelOverhang pixels beyond their boxes. Which boxes
    // come that close is worked out in layout units, where toPixels() is
    // monotonic, so that the grids' thousands of cells need no conversion
    // each.
    constexpr int m = ui::kLabelOverhang;
    const ui::Zoom z = zoom();
    const int lastLeft = z.toLayout(area.right + m - 1);
    const int lastTop = z.toLayout(area.bottom + m - 1);
    const int firstRight = z.toLayout(area.left - m);
    const int firstBottom = z.toLayout(area.top - m);
    for (const ui::Control* child : control_.children()) {
        const ui::Rect& b = child->bounds();
        if (!child->visible() || b.left > lastLeft || b.top > lastTop
            || b.left + b.width <= firstRight || b.top + b.height <= firstBottom)
            continue;
        if (!child->isGraphic() || child->peer())
            continue;
        const RECT r = pixelRect(*child);
        shown.push_back(child);
        if (!covered && ++looked <= kFewShapes && child->kind() == ControlKind::Shape) {
            HRGN box = CreateRectRgnIndirect(&r);
            covered = CombineRgn(uncovered, uncovered, box, RGN_DIFF) == NULLREGION;
            DeleteObject(box);
        }
    }
    DeleteObject(uncovered);
    if (shown.empty()) {
        // Only the background: one fill that cannot flicker, drawn where it
        // shows, without a bitmap of the area's size to fill and copy.
        paintBackground(screen, area);
        paintOver(screen, area);
        return;
    }
    // Drawn aside and put on the screen at once, so that nothing flickers.
    const bool small = w <= SmallCanvas::kSide && h <= SmallCanvas::kSide;
    HDC dc = small ? smallCanvas.get(screen) : CreateCompatibleDC(screen);
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    if (!small) {
        bitmap = makeBitmap(screen, w, h);
        oldBitmap = SelectObject(dc, bitmap);
    }
    SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
    if (!covered)
        paintBackground(dc, area);
    {
        GdiPainter painter(dc);
        for (const ui::Control* child : shown) {
            switch (child->kind()) {
            case ControlKind::Shape:
                ui::drawShape(painter, static_cast<const ui::Shape&>(*child), z);
                break;
            case ControlKind::Label:
                ui::drawLabel(painter, *child, z);
                break;
            default:
                break;
            }
        }
    }
    paintOver(dc, area);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(screen, area.left, area.top, w, h, dc, 0, 0, SRCCOPY);
    if (!small) {
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

} // namespace ui::win32

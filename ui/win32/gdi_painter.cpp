#include "ui/win32/gdi_painter.h"

#include "ui/win32/style.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui::win32 {

namespace {

int at(double v)
{
    return int(std::lround(v));
}

} // namespace

GdiPainter::GdiPainter(HDC dc)
    : dc_(dc)
{
}

GdiPainter::~GdiPainter()
{
    if (oldPen_)
        SelectObject(dc_, oldPen_);
    if (oldBrush_)
        SelectObject(dc_, oldBrush_);
    if (pen_)
        DeleteObject(pen_);
}

void GdiPainter::fillRect(const ui::Rect& r, ui::Color color)
{
    const RECT rect { r.left, r.top, r.left + r.width, r.top + r.height };
    FillRect(dc_, &rect, brushFor(color));
}

void GdiPainter::usePen(const ui::Pen& pen)
{
    const COLORREF colour = resolveColor(pen.color);
    const int width = std::max(1, at(pen.width));
    if (pen_ && colour == penColour_ && width == penWidth_)
        return;
    HPEN made = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ previous = SelectObject(dc_, made);
    if (!oldPen_)
        oldPen_ = previous;
    if (pen_)
        DeleteObject(pen_);
    pen_ = made;
    penColour_ = colour;
    penWidth_ = width;
}

void GdiPainter::useBrush(std::optional<ui::Color> fill)
{
    // The solid brushes are kept for the run; nothing to delete.
    HGDIOBJ previous
        = SelectObject(dc_, fill ? HGDIOBJ(brushFor(*fill)) : GetStockObject(NULL_BRUSH));
    if (!oldBrush_)
        oldBrush_ = previous;
}

void GdiPainter::drawLine(ui::PointF from, ui::PointF to, const ui::Pen& pen)
{
    usePen(pen);
    MoveToEx(dc_, at(from.x), at(from.y), nullptr);
    LineTo(dc_, at(to.x), at(to.y));
}

void GdiPainter::drawRect(const ui::EdgesF& r, const ui::Pen& pen, std::optional<ui::Color> fill)
{
    usePen(pen);
    useBrush(fill);
    // GDI leaves out the right and bottom edges; the outline takes them in.
    Rectangle(dc_, at(r.left), at(r.top), at(r.right) + 1, at(r.bottom) + 1);
}

void GdiPainter::drawPolygon(std::span<const ui::PointF> points, const ui::Pen& pen, ui::Color fill)
{
    usePen(pen);
    useBrush(fill);
    std::vector<POINT> p;
    p.reserve(points.size());
    for (const ui::PointF& q : points)
        p.push_back({ at(q.x), at(q.y) });
    Polygon(dc_, p.data(), int(p.size()));
}

void GdiPainter::drawEllipse(const ui::EdgesF& box, const ui::Pen& pen, ui::Color fill)
{
    usePen(pen);
    useBrush(fill);
    Ellipse(dc_, at(box.left), at(box.top), at(box.right) + 1, at(box.bottom) + 1);
}

void GdiPainter::drawText(const ui::Rect& box, const ui::Font& font, ui::Color color, bool greyed,
    std::string_view text, ui::TextAlign)
{
    HGDIOBJ old = SelectObject(dc_, fontFor(font));
    SetTextColor(dc_, greyed ? GetSysColor(COLOR_GRAYTEXT) : resolveColor(color));
    SetBkMode(dc_, TRANSPARENT);
    const std::wstring wide = toWide(text);
    RECT r { box.left, box.top, box.left + box.width, box.top + box.height };
    // A single '&' underlines the access key, as on every desktop.
    DrawTextW(
        dc_, wide.c_str(), int(wide.size()), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    SelectObject(dc_, old);
}

void GdiPainter::pushClip(const ui::Rect& r)
{
    // No pen of ours may be selected in the state RestoreDC brings back.
    if (pen_) {
        SelectObject(dc_, oldPen_);
        DeleteObject(pen_);
        pen_ = nullptr;
    }
    SaveDC(dc_);
    IntersectClipRect(dc_, r.left, r.top, r.left + r.width, r.top + r.height);
}

void GdiPainter::popClip()
{
    // Also puts back the pen and brush selected before the clip, so the
    // pen made since is free to go.
    RestoreDC(dc_, -1);
    if (pen_) {
        DeleteObject(pen_);
        pen_ = nullptr;
    }
}

} // namespace ui::win32

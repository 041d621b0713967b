#include "ui/zoom.h"

#include <algorithm>

namespace ui {

namespace {

// Division that rounds towards minus infinity, for points left of or above
// a window.
int floorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

int Zoom::toPixels(int layout) const
{
    // round(layout * cell / layoutCell), halves upwards.
    const int unit = range_.layoutCell;
    return floorDiv(2 * layout * cell_ + unit, 2 * unit);
}

Rect Zoom::toPixels(const Rect& r) const
{
    const int left = toPixels(r.left);
    const int top = toPixels(r.top);
    return Rect { left, top, toPixels(r.left + r.width) - left, toPixels(r.top + r.height) - top };
}

int Zoom::toLayout(int pixel) const
{
    // The largest layout coordinate whose pixel is not beyond this one:
    // toPixels(l) <= pixel exactly when 2 * l * cell <= 2 * unit * pixel + unit - 1.
    const int unit = range_.layoutCell;
    return floorDiv(2 * unit * pixel + unit - 1, 2 * cell_);
}

Point Zoom::toLayout(Point p) const
{
    return Point { toLayout(p.x), toLayout(p.y) };
}

Font Zoom::font(const Font& f) const
{
    Font zoomed = f;
    zoomed.height = fontHeight(f.height);
    return zoomed;
}

int Zoom::fontHeight(int layoutHeight) const
{
    return std::max(1, layoutHeight * cell_ / range_.layoutCell);
}

} // namespace ui

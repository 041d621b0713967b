/*
 * Pure geometry on sizes and rectangles: one function tries zooms from the default downwards, the
 * other clamps each axis on its own.
 */
#include "ui/qt/window_placement.h"

#include <algorithm>

namespace ui::qt {

Zoom fittingZoom(QSize available, const std::function<QSize(Zoom)>& outerSize)
{
    // The smallest cell is never measured, as it is the answer whether it fits or not.
    for (Zoom z; z.cell() > Zoom::kSmallestCell; z = z.smaller()) {
        const QSize size = outerSize(z);
        if (size.width() <= available.width() && size.height() <= available.height())
            return z;
    }
    return Zoom(Zoom::kSmallestCell);
}

namespace {

int placeAlong(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    // The test above keeps the upper bound over the lower, as std::clamp requires; start 90,
    // length 30 in an area from 0 to 100 gives 70.
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QPoint placeInside(const QRect& frame, const QRect& available)
{
    return QPoint(placeAlong(frame.left(), frame.width(), available.left(), available.width()),
        placeAlong(frame.top(), frame.height(), available.top(), available.height()));
}

} // namespace ui::qt

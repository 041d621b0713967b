#include "ui/window_placement.h"

#include <algorithm>

namespace ui {

Zoom fittingZoom(const ZoomRange& range, Size available, const std::function<Size(Zoom)>& outerSize)
{
    for (Zoom z(range); z.cell() > range.smallestCell; z = z.smaller()) {
        const Size size = outerSize(z);
        if (size.width <= available.width && size.height <= available.height)
            return z;
    }
    return Zoom(range, range.smallestCell);
}

namespace {

int placeAlong(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

Point placeInside(const Rect& frame, const Rect& available)
{
    return Point { placeAlong(frame.left, frame.width, available.left, available.width),
        placeAlong(frame.top, frame.height, available.top, available.height) };
}

} // namespace ui

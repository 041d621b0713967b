/*
 * Finds the zoom at which a window fits an area, and the position that keeps its frame inside it.
 */
#include "ui/window_placement.h"

#include <algorithm>

namespace ui {

Zoom fittingZoom(const ZoomRange& range, Size available, const std::function<Size(Zoom)>& outerSize)
{
    return fittingZoom(Zoom(range), available, outerSize);
}

Zoom fittingZoom(Zoom largest, Size available, const std::function<Size(Zoom)>& outerSize)
{
    const ZoomRange& range = largest.range();
    // The smallest cell is not measured, being the answer anyway; since smaller() stops there, >=
    // could loop forever.
    for (Zoom z = largest; z.cell() > range.smallestCell; z = z.smaller()) {
        const Size size = outerSize(z);
        if (size.width <= available.width && size.height <= available.height)
            return z;
    }
    return Zoom(range, range.smallestCell);
}

Zoom zoomForResolution(const ZoomRange& range, int dotsPerInch)
{
    constexpr int kLayoutResolution = 96;
    const int dpi = dotsPerInch > 0 ? dotsPerInch : kLayoutResolution;
    // Adding half the divisor rounds to the nearest: a cell of 15 at 120 gives 3696 / 192 = 19.
    return Zoom(range, (2 * range.layoutCell * dpi + kLayoutResolution) / (2 * kLayoutResolution));
}

namespace {

int placeAlong(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    // Start 90 and length 30 in an area from 0 to 100 give 70.
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

Point placeInside(const Rect& frame, const Rect& available)
{
    return Point { placeAlong(frame.left, frame.width, available.left, available.width),
        placeAlong(frame.top, frame.height, available.top, available.height) };
}

} // namespace ui

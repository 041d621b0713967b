#pragma once

#include "ui/rect.h"
#include "ui/zoom.h"

#include <functional>

namespace ui {

// The largest zoom of the range, never above the layout's, at which a window
// of `outerSize(zoom)` (its frame included) fits an area of `available`; the
// smallest zoom when none does.
Zoom fittingZoom(
    const ZoomRange& range, Size available, const std::function<Size(Zoom)>& outerSize);
// The same from `largest` down, for a screen whose resolution asks for more
// than the layout's own size.
Zoom fittingZoom(Zoom largest, Size available, const std::function<Size(Zoom)>& outerSize);

// The zoom that shows the layout, made for 96 dots per inch, as large on a
// screen of `dotsPerInch`: the nearest whole cell (halves upwards), within
// the range.
Zoom zoomForResolution(const ZoomRange& range, int dotsPerInch);

// Where a window's frame goes: where it is when it lies inside the area,
// otherwise moved as little as needed to lie inside it. Along an axis on
// which the window is larger than the area its top-left edge stays on the
// area, so the top-left of what it shows can be seen.
Point placeInside(const Rect& frame, const Rect& available);

} // namespace ui

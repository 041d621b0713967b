#pragma once

#include "ui/qt/zoom.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

namespace ui::qt {

// The largest zoom, never above the layout's, at which a window of
// `outerSize(zoom)` (its frame included) fits an area of `available`; the
// smallest zoom when none does.
Zoom fittingZoom(QSize available, const std::function<QSize(Zoom)>& outerSize);

// Where a window's frame goes: where it is when it lies inside the area,
// otherwise moved as little as needed to lie inside it. Along an axis on
// which the window is larger than the area its top-left edge stays on the
// area, so the top-left of what it shows can be seen.
QPoint placeInside(const QRect& frame, const QRect& available);

} // namespace ui::qt

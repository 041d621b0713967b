#pragma once

#include "ui/painter.h"
#include "ui/rect.h"
#include "ui/zoom.h"

namespace ui {

class Control;
class Shape;

// How far a label's ink may reach beyond its bounds, in pixels at any zoom;
// a label repaints this much around itself.
inline constexpr int kLabelOverhang = 2;

// The line between two neighbouring cells in device pixels, as the zoom and
// the device's scale on one axis widen it: each cell's one-pixel outline
// makes half of it, so it is never thinner than two.
int cellLine(const Zoom& zoom, double deviceScale);

// A rectangle of the painter's pixels in device pixels, each edge rounded on
// its own, so that neighbours share their edges exactly at any scale.
Rect toDevicePixels(const DeviceScale& device, const Rect& pixels);

// The fill of a cell with these bounds (in the painter's pixels) inside its
// outline, in device pixels: what anything drawn over a cell must stay
// within. Half the line on each side; an odd line's extra pixel lies on the
// right and below (at 1.5 the outline is one pixel on the left and two on the
// right), so that no grid line comes out thicker than the next.
Rect cellFill(const DeviceScale& device, const Zoom& zoom, const Rect& pixels);

// A shape at the window's zoom: its outline in the pen colour around its
// brush colour, in whole device pixels.
void drawShape(Painter& painter, const Shape& shape, const Zoom& zoom);

// A label's caption at the window's zoom, left and top in its box, clipped
// to the box grown by kLabelOverhang. A label greys out only when it is
// disabled itself, not for its container's sake.
void drawLabel(Painter& painter, const Control& label, const Zoom& zoom);

} // namespace ui

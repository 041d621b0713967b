#include "ui/graphic_drawing.h"

#include "ui/shape.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Halves upwards, as the back ends have always rounded device pixels.
int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

} // namespace

int cellLine(const Zoom& zoom, double deviceScale)
{
    return std::max(2, roundHalfUp(2 * zoom.factor() * deviceScale));
}

Rect toDevicePixels(const DeviceScale& d, const Rect& r)
{
    const int left = roundHalfUp(r.left * d.x + d.dx);
    const int right = roundHalfUp((r.left + r.width) * d.x + d.dx);
    const int top = roundHalfUp(r.top * d.y + d.dy);
    const int bottom = roundHalfUp((r.top + r.height) * d.y + d.dy);
    return Rect { left, top, right - left, bottom - top };
}

Rect cellFill(const DeviceScale& device, const Zoom& zoom, const Rect& pixels)
{
    const Rect outer = toDevicePixels(device, pixels);
    const int lineX = cellLine(zoom, device.x);
    const int lineY = cellLine(zoom, device.y);
    return Rect { outer.left + lineX / 2, outer.top + lineY / 2, outer.width - lineX,
        outer.height - lineY };
}

void drawShape(Painter& painter, const Shape& shape, const Zoom& zoom)
{
    const Rect r = zoom.toPixels(shape.bounds());
    const std::optional<DeviceScale>& device = painter.deviceScale();
    if (!device || (zoom.isLayout() && device->isShift())) {
        // One layout pixel is one device pixel: a one-pixel outline, painted
        // without mapping every edge (a grid repaints thousands of them).
        // Where the device cannot be snapped to (never on a screen), the same
        // in the painter's pixels.
        painter.fillRect(r, shape.penColor());
        if (r.width > 2 && r.height > 2)
            painter.fillRect(
                Rect { r.left + 1, r.top + 1, r.width - 2, r.height - 2 }, shape.brushColor());
        return;
    }
    painter.fillDeviceRect(toDevicePixels(*device, r), shape.penColor());
    const Rect fill = cellFill(*device, zoom, r);
    if (fill.width > 0 && fill.height > 0)
        painter.fillDeviceRect(fill, shape.brushColor());
}

void drawLabel(Painter& painter, const Control& label, const Zoom& zoom)
{
    if (label.caption().empty())
        return;
    const Rect box = zoom.toPixels(label.bounds());
    constexpr int m = kLabelOverhang;
    painter.pushClip(Rect { box.left - m, box.top - m, box.width + 2 * m, box.height + 2 * m });
    painter.drawText(box, zoom.font(label.font()), label.font().color, !label.enabled(),
        label.caption(), TextAlign::LeftTop);
    painter.popClip();
}

} // namespace ui

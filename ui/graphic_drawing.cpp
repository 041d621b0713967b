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

namespace {

// A device coordinate on the output's pixels, and an output pixel's edge
// back on the device pixels: the device pixel edge nearest it, which lies
// between the device pixels the output pixels on either side show, as one
// output pixel spans more than one device pixel.
int onOutput(const DeviceScale& d, double device)
{
    return roundHalfUp(device * d.output);
}

int fromOutput(const DeviceScale& d, int output)
{
    return d.output == 1 ? output : roundHalfUp(output / d.output);
}

Rect fromOutput(const DeviceScale& d, int left, int top, int right, int bottom)
{
    const int l = fromOutput(d, left);
    const int t = fromOutput(d, top);
    return Rect { l, t, fromOutput(d, right) - l, fromOutput(d, bottom) - t };
}

// The edges of a rectangle of the painter's pixels on the output.
struct Edges {
    int left, top, right, bottom;
};

Edges outputEdges(const DeviceScale& d, const Rect& r)
{
    return { onOutput(d, r.left * d.x + d.dx), onOutput(d, r.top * d.y + d.dy),
        onOutput(d, (r.left + r.width) * d.x + d.dx),
        onOutput(d, (r.top + r.height) * d.y + d.dy) };
}

} // namespace

Rect toDevicePixels(const DeviceScale& d, const Rect& r)
{
    const Edges e = outputEdges(d, r);
    return fromOutput(d, e.left, e.top, e.right, e.bottom);
}

Rect cellFill(const DeviceScale& device, const Zoom& zoom, const Rect& pixels)
{
    // The line as wide on the output as its scale makes it, in its pixels.
    const Edges e = outputEdges(device, pixels);
    const int lineX = cellLine(zoom, device.x * device.output);
    const int lineY = cellLine(zoom, device.y * device.output);
    return fromOutput(device, e.left + lineX / 2, e.top + lineY / 2, e.right - (lineX - lineX / 2),
        e.bottom - (lineY - lineY / 2));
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

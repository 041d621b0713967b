#include "ui/qt/shape_painting.h"

#include "ui/qt/graphic_painting.h"
#include "ui/shape.h"

#include <algorithm>

namespace ui::qt {

QRect shapeFill(const GraphicPainting& painting, const QRect& bounds)
{
    // The window's zoom widens the lines as it widens the cells.
    const QTransform& device = painting.deviceTransform();
    const double zoom = painting.zoom().factor();
    const int lineX = std::max(2, qRound(2 * zoom * device.m11()));
    const int lineY = std::max(2, qRound(2 * zoom * device.m22()));
    return painting.toDevicePixels(bounds).adjusted(
        lineX / 2, lineY / 2, -(lineX - lineX / 2), -(lineY - lineY / 2));
}

// Draws a shape in whole device pixels. Two neighbouring outlines make one
// line, which is the same whole number of device pixels wide everywhere (at
// 1.5 the outline is one pixel on the left and two on the right), so that no
// grid line comes out thicker than the next. At a scale of 1 this is plain
// pixel painting.
void paintShape(GraphicPainting& painting, const ui::Control& control)
{
    const auto& shape = static_cast<const ui::Shape&>(control);
    QPainter& p = painting.painter();
    const QRect r = painting.toPixels(shape.bounds());
    if (!painting.snapsToDevicePixels()) {
        // Anything but a plain scale and shift (never the case on a screen)
        // is drawn in logical units.
        p.fillRect(r, painting.color(shape.penColor()));
        if (r.width() > 2 && r.height() > 2)
            p.fillRect(r.adjusted(1, 1, -1, -1), painting.color(shape.brushColor()));
        return;
    }
    if (painting.zoom().isLayout()
        && painting.deviceTransform().type() <= QTransform::TxTranslate) {
        // One layout pixel is one device pixel: the same pixels, painted
        // without mapping every edge (a board repaints 2,025 of them).
        p.fillRect(r, painting.color(shape.penColor()));
        if (r.width() > 2 && r.height() > 2)
            p.fillRect(r.adjusted(1, 1, -1, -1), painting.color(shape.brushColor()));
        return;
    }
    painting.enterDevicePixels();
    // The outline in the pen colour around the brush colour.
    p.fillRect(painting.toDevicePixels(r), painting.color(shape.penColor()));
    const QRect fill = shapeFill(painting, r);
    if (fill.width() > 0 && fill.height() > 0)
        p.fillRect(fill, painting.color(shape.brushColor()));
}

} // namespace ui::qt

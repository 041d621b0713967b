/*
 * Draws for the ui library by passing each painter operation on to the canvas element with the
 * given id. An object stands for one round of painting: the constructor opens it and the
 * destructor closes it, so all drawing has to happen within the object's lifetime. Colours and
 * fonts are turned into CSS strings on the way, as temporaries that last until the bridge call
 * returns.
 */
#include "ui/web/canvas_painter.h"

#include "ui/mnemonic.h"
#include "ui/web/bridge.h"
#include "ui/web/style.h"

#include <vector>

namespace ui::web {

CanvasPainter::CanvasPainter(int canvas, const ui::DeviceScale& device)
    : ui::Painter(device)
    , canvas_(canvas)
{
    bridge::beginPaint(canvas_);
}

CanvasPainter::~CanvasPainter()
{
    bridge::endPaint(canvas_);
}

void CanvasPainter::fillRect(const ui::Rect& r, ui::Color color)
{
    bridge::fillRect(canvas_, r.left, r.top, r.width, r.height, cssColor(color));
}

// Unlike in fillRect, the rectangle is in device pixels and crosses unscaled.
void CanvasPainter::fillDeviceRect(const ui::Rect& r, ui::Color color)
{
    bridge::fillDeviceRect(canvas_, r.left, r.top, r.width, r.height, cssColor(color));
}

void CanvasPainter::drawLine(ui::PointF from, ui::PointF to, const ui::Pen& pen)
{
    bridge::strokeLine(canvas_, from.x, from.y, to.x, to.y, pen.width, cssColor(pen.color));
}

void CanvasPainter::drawRect(const ui::EdgesF& r, const ui::Pen& pen, std::optional<ui::Color> fill)
{
    // A missing fill crosses as an empty string, since the bridge has no optional colour.
    bridge::strokeRect(canvas_, r.left, r.top, r.right, r.bottom, pen.width, cssColor(pen.color),
        fill ? cssColor(*fill) : std::string());
}

void CanvasPainter::drawPolygon(
    std::span<const ui::PointF> points, const ui::Pen& pen, ui::Color fill)
{
    // The bridge takes coordinates in one flat list, x before y: (1, 2) and (3, 4) become 1, 2, 3,
    // 4.
    std::vector<double> flat;
    flat.reserve(points.size() * 2);
    for (const ui::PointF& p : points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    bridge::polygon(canvas_, flat, pen.width, cssColor(pen.color), cssColor(fill));
}

void CanvasPainter::drawEllipse(const ui::EdgesF& box, const ui::Pen& pen, ui::Color fill)
{
    bridge::ellipse(canvas_, box.left, box.top, box.right, box.bottom, pen.width,
        cssColor(pen.color), cssColor(fill));
}

// Only the box's left and top are used; its size and the alignment are ignored, so a caller has to
// work out the place of each text itself. Greyed text takes the grey colour in place of its own,
// and the mnemonic mark is removed before drawing.
void CanvasPainter::drawText(const ui::Rect& box, const ui::Font& font, ui::Color color,
    bool greyed, std::string_view text, ui::TextAlign)
{
    bridge::text(canvas_, box.left, box.top, canvasFont(font),
        greyed ? greyedColor() : cssColor(color), ui::withoutMnemonic(text));
}

void CanvasPainter::pushClip(const ui::Rect& r)
{
    bridge::pushClip(canvas_, r.left, r.top, r.width, r.height);
}

void CanvasPainter::popClip()
{
    bridge::popClip(canvas_);
}

} // namespace ui::web

#pragma once

#include "ui/color.h"
#include "ui/font.h"
#include "ui/rect.h"

#include <optional>
#include <span>
#include <string_view>

namespace ui {

// A point between pixels, for pictures drawn smooth at any size.
struct PointF {
    double x = 0;
    double y = 0;

    friend bool operator==(const PointF&, const PointF&) = default;
};

// A rectangle by its edges, between pixels.
struct EdgesF {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    friend bool operator==(const EdgesF&, const EdgesF&) = default;
};

// A line's colour and width in pixels.
struct Pen {
    Color color;
    double width = 1;

    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class TextAlign { LeftTop };

// How a painter's pixels lie on its device's: a plain scale and shift on each
// axis (1.5 device pixels to a pixel on a desktop scaled by 1.5). Whatever
// must land on whole device pixels, as a cell's edges must, is placed with it.
struct DeviceScale {
    double x = 1;
    double y = 1;
    double dx = 0;
    double dy = 0;
    // Output pixels per device pixel, where the desktop scales the window's
    // buffer down onto its output, each output pixel showing the nearest
    // device pixel (0.625 for a buffer drawn at 2 on an output at 1.25):
    // edges then go where the output shows them whole.
    double output = 1;

    bool isIdentity() const { return isShift() && dx == 0 && dy == 0; }
    bool isShift() const { return x == 1 && y == 1 && output == 1; }
    friend bool operator==(const DeviceScale&, const DeviceScale&) = default;
};

// What a back end draws with. Coordinates are the painter's pixels: the
// window's zoom is already applied by the drawing code of this layer (through
// ui::Zoom), so the back end only turns calls into its own. Colours may be
// symbolic; the back end resolves them as its desktop's style says.
class Painter {
public:
    virtual ~Painter() = default;

    // Whole pixels, no smoothing.
    virtual void fillRect(const Rect& r, Color color) = 0;
    // Outlines and pictures, smoothed where the back end smooths.
    virtual void drawLine(PointF from, PointF to, const Pen& pen) = 0;
    // A rectangle outlined by `pen` whose inside is `fill`, if given.
    virtual void drawRect(const EdgesF& r, const Pen& pen, std::optional<Color> fill) = 0;
    virtual void drawPolygon(std::span<const PointF> points, const Pen& pen, Color fill) = 0;
    virtual void drawEllipse(const EdgesF& box, const Pen& pen, Color fill) = 0;

    // A single line of text in a font at its pixel height, inside `box` as
    // `align` says; a single '&' marks the access key, "&&" is an ampersand.
    // `greyed` draws it in the desktop's colour for disabled text instead.
    // The back end may move the ink by a pixel or two where its font would
    // stick out of the box.
    virtual void drawText(const Rect& box, const Font& font, Color color, bool greyed,
        std::string_view text, TextAlign align)
        = 0;
    // Text is measured by each back end's own means, where it lays out its
    // native widgets too.

    // Clips everything until the matching popClip() to `r`, within any clip
    // already pushed.
    virtual void pushClip(const Rect& r) = 0;
    virtual void popClip() = 0;

    // The device under the painter, or none where it is not a plain scale
    // and shift (a rotated printout): nothing can then be snapped to it.
    // Read for every cell, so kept here rather than asked for.
    const std::optional<DeviceScale>& deviceScale() const { return device_; }
    // A rectangle in the device's own pixels, as deviceScale() places them.
    virtual void fillDeviceRect(const Rect& device, Color color) { fillRect(device, color); }

protected:
    Painter() = default;
    explicit Painter(std::optional<DeviceScale> device)
        : device_(device)
    {
    }

private:
    std::optional<DeviceScale> device_ = DeviceScale {};
};

} // namespace ui

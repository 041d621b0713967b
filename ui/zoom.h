#pragma once

#include "ui/font.h"
#include "ui/rect.h"

namespace ui {

// The whole-pixel steps at which a back end may show a form, as the
// application chooses them: its layout's unit (the pixels of one layout cell
// at the layout's own size) and the smallest and largest cell it stays
// readable and whole at. The default allows only the layout's own size.
struct ZoomRange {
    int layoutCell = 1;
    int smallestCell = 1;
    int largestCell = 1;

    friend constexpr bool operator==(const ZoomRange&, const ZoomRange&) = default;
};

// How large a back end shows a form: a whole number of pixels for each
// layout cell, so that every cell stays a square of whole pixels with lines
// of equal width. Every position, size and font height of the layout scales
// by cell / layoutCell; the controls keep the layout's numbers, only what
// shows them is zoomed.
class Zoom {
public:
    // The layout as it is.
    constexpr Zoom() = default;
    // The layout's own size within a range.
    explicit constexpr Zoom(const ZoomRange& range)
        : range_(range)
        , cell_(range.layoutCell)
    {
    }
    // The cell size, kept inside the range.
    constexpr Zoom(const ZoomRange& range, int cell)
        : range_(range)
        , cell_(cell < range.smallestCell    ? range.smallestCell
                  : cell > range.largestCell ? range.largestCell
                                             : cell)
    {
    }

    constexpr int cell() const { return cell_; }
    constexpr const ZoomRange& range() const { return range_; }
    constexpr bool isLayout() const { return cell_ == range_.layoutCell; }
    constexpr bool isSmallest() const { return cell_ == range_.smallestCell; }
    double factor() const { return double(cell_) / range_.layoutCell; }
    constexpr Zoom layout() const { return Zoom(range_); }
    constexpr Zoom larger() const { return Zoom(range_, cell_ + 1); }
    constexpr Zoom smaller() const { return Zoom(range_, cell_ - 1); }

    // A layout coordinate or length in pixels, rounded to the nearest.
    int toPixels(int layout) const;
    // Each edge is rounded on its own, so that neighbours still share their
    // edges and a layout cell is exactly `cell` pixels wide.
    Rect toPixels(const Rect& layout) const;
    // The layout coordinate a pixel shows: every pixel of a zoomed rectangle
    // maps back into the layout's rectangle, so a press reaches the control
    // it lands on.
    int toLayout(int pixel) const;
    Point toLayout(Point pixel) const;
    // The font at the zoomed pixel height, rounded down so that a caption
    // never outgrows its zoomed box.
    Font font(const Font& font) const;
    int fontHeight(int layoutHeight) const;

    friend constexpr bool operator==(const Zoom&, const Zoom&) = default;

private:
    ZoomRange range_;
    int cell_ = 1;
};

} // namespace ui

#pragma once

#include "ui/font.h"
#include "ui/rect.h"

#include <QPoint>
#include <QRect>

namespace ui {
class Control;
} // namespace ui

namespace ui::qt {

// How large the back end shows a form. It is a whole number of pixels for
// each board cell of the layout's 15, so that every cell stays a square of
// whole pixels with lines of equal width. Every position, size and font
// height of the layout scales by cell / 15; the controls keep the layout's
// numbers, only their widgets and their painting are zoomed.
class Zoom {
public:
    static constexpr int kLayoutCell = 15;
    // The smallest at which every text is still legible (the window's font
    // is 8 pixels high there) and the rules text still shows all its lines;
    // the window fits 1280 x 720 with panels and frame.
    static constexpr int kSmallestCell = 12;
    static constexpr int kLargestCell = 30;

    constexpr Zoom() = default;
    explicit constexpr Zoom(int cell)
        : cell_(cell < kSmallestCell  ? kSmallestCell
                : cell > kLargestCell ? kLargestCell
                                      : cell)
    {
    }

    constexpr int cell() const { return cell_; }
    constexpr bool isLayout() const { return cell_ == kLayoutCell; }
    double factor() const { return double(cell_) / kLayoutCell; }
    Zoom larger() const { return Zoom(cell_ + 1); }
    Zoom smaller() const { return Zoom(cell_ - 1); }

    // A layout coordinate or length in widget pixels, rounded to the nearest.
    int toPixels(int layout) const;
    // Each edge is rounded on its own, so that neighbours still share their
    // edges and a board cell is exactly `cell` pixels wide.
    QRect toPixels(const ui::Rect& layout) const;
    QRect toPixels(const QRect& layout) const;
    // The layout coordinate a widget pixel shows: every pixel of a zoomed
    // rectangle maps back into the layout's rectangle, so a press reaches
    // the control it lands on.
    int toLayout(int pixel) const;
    QPoint toLayout(QPoint pixel) const;
    // The font at the zoomed pixel height, rounded down so that a caption
    // never outgrows its zoomed box.
    ui::Font font(const ui::Font& font) const;
    int fontHeight(int layoutHeight) const;

    friend constexpr bool operator==(Zoom, Zoom) = default;

private:
    int cell_ = kLayoutCell;
};

// The zoom of the window that shows a control; the layout's own when none
// does.
Zoom zoomOf(const ui::Control& control);

} // namespace ui::qt

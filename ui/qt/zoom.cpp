#include "ui/qt/zoom.h"

#include "ui/control.h"
#include "ui/qt/form_peer.h"

#include <algorithm>

namespace ui::qt {

namespace {

// Division that rounds towards minus infinity, for points left of or above
// a widget.
int floorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

int Zoom::toPixels(int layout) const
{
    // round(layout * cell / 15), halves upwards.
    return floorDiv(2 * layout * cell_ + kLayoutCell, 2 * kLayoutCell);
}

QRect Zoom::toPixels(const ui::Rect& r) const
{
    const int left = toPixels(r.left);
    const int top = toPixels(r.top);
    return QRect(left, top, toPixels(r.left + r.width) - left, toPixels(r.top + r.height) - top);
}

QRect Zoom::toPixels(const QRect& r) const
{
    return toPixels(ui::Rect { r.left(), r.top(), r.width(), r.height() });
}

int Zoom::toLayout(int pixel) const
{
    // The largest layout coordinate whose pixel is not beyond this one:
    // toPixels(l) <= pixel exactly when 2 * l * cell <= 30 * pixel + 14.
    return floorDiv(2 * kLayoutCell * pixel + kLayoutCell - 1, 2 * cell_);
}

QPoint Zoom::toLayout(QPoint p) const
{
    return QPoint(toLayout(p.x()), toLayout(p.y()));
}

ui::Font Zoom::font(const ui::Font& f) const
{
    ui::Font zoomed = f;
    zoomed.height = fontHeight(f.height);
    return zoomed;
}

int Zoom::fontHeight(int layoutHeight) const
{
    return std::max(1, layoutHeight * cell_ / kLayoutCell);
}

Zoom zoomOf(const ui::Control& control)
{
    const ui::Control* root = &control;
    while (root->parent())
        root = root->parent();
    const auto* form = dynamic_cast<const FormPeer*>(root->peer());
    return form ? form->zoom() : Zoom();
}

} // namespace ui::qt

#pragma once

#include "ui/rect.h"
#include "ui/zoom.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {
class Control;
} // namespace ui

namespace ui::qt {

using ui::Zoom;

// The zoom of the window that shows a control; the layout as it is when none
// does.
Zoom zoomOf(const ui::Control& control);

inline QRect toQRect(const ui::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}
inline ui::Rect toRect(const QRect& r)
{
    return ui::Rect { r.left(), r.top(), r.width(), r.height() };
}
inline QSize toQSize(ui::Size s)
{
    return QSize(s.width, s.height);
}
inline ui::Size toSize(QSize s)
{
    return ui::Size { s.width(), s.height() };
}
inline QPoint toQPoint(ui::Point p)
{
    return QPoint(p.x, p.y);
}
inline ui::Point toPoint(QPoint p)
{
    return ui::Point { p.x(), p.y() };
}

// A layout rectangle in widget pixels at a zoom.
inline QRect toPixels(const Zoom& zoom, const ui::Rect& layout)
{
    return toQRect(zoom.toPixels(layout));
}
inline QRect toPixels(const Zoom& zoom, const QRect& layout)
{
    return toQRect(zoom.toPixels(toRect(layout)));
}
// The layout point a widget pixel shows.
inline QPoint toLayout(const Zoom& zoom, QPoint pixel)
{
    return toQPoint(zoom.toLayout(toPoint(pixel)));
}

} // namespace ui::qt

#pragma once

#include "ui/rect.h"

#include <QRect>

namespace ui::qt {

// A layout rectangle as it is, at the layout's own size. What a window
// shows goes through its zoom instead: zoomOf(control).toPixels(rect), or
// GraphicPainting::toPixels while painting (ui/qt/zoom.h).
inline QRect toQRect(const ui::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

} // namespace ui::qt

#pragma once

#include "ui/rect.h"

#include <QRect>

namespace ui::qt {

inline QRect toQRect(const ui::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

} // namespace ui::qt

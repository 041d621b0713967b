#pragma once

#include "ui/glyph.h"

#include <QPixmap>

namespace ui::qt {

// Our own pictures for tool and bitmap buttons, drawn at the given size in
// pixels (the tool buttons use 25). None gives a null pixmap.
QPixmap glyphPixmap(ui::Glyph glyph, int size);

} // namespace ui::qt

#pragma once

#include "ui/glyph.h"

#include <QIcon>
#include <QPixmap>

namespace ui::qt {

// Our own pictures for tool and bitmap buttons, drawn at the given size in
// pixels (the tool buttons use 25). None gives a null pixmap.
QPixmap glyphPixmap(ui::Glyph glyph, int size);

// The picture as an icon that draws it afresh at whatever size and scale it
// is shown, so that it stays sharp on a scaled desktop. None gives a null
// icon.
QIcon glyphIcon(ui::Glyph glyph);

} // namespace ui::qt

#pragma once

#include "ui/glyph.h"

#include <QIcon>

namespace ui::qt {

// Our own pictures for tool and bitmap buttons, as an icon that draws it afresh at whatever size
// and scale it is shown, so that it stays sharp on a scaled desktop. None gives a null icon.
QIcon glyphIcon(ui::Glyph glyph);

} // namespace ui::qt

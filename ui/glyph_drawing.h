#pragma once

#include "ui/glyph.h"
#include "ui/painter.h"

namespace ui {

// Every glyph is drawn on a grid of this many units a side, scaled to its
// box.
inline constexpr double kGlyphGrid = 25.0;

// A glyph filling `box` (in the painter's pixels), its lines one grid unit
// wide. The back end smooths its edges as it can. None draws nothing.
void drawGlyph(Painter& painter, Glyph glyph, const EdgesF& box);

} // namespace ui

#pragma once

namespace ui {

// Pictures the layer draws itself for buttons; their drawing is in
// ui/glyph_drawing.h.
enum class Glyph { None, OpenFolder, SaveDisk, Close };

} // namespace ui

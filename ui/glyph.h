#pragma once

namespace ui {

// Pictures the layer draws itself for buttons.
enum class Glyph { None, OpenFolder, SaveDisk, Close };

} // namespace ui

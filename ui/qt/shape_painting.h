#pragma once

#include <QRect>

namespace ui::qt {

class GraphicPainting;

// The fill of a shape with these bounds, inside its outline, in device
// pixels: what anything drawn over a cell must stay within.
QRect shapeFill(const GraphicPainting& painting, const QRect& bounds);

} // namespace ui::qt

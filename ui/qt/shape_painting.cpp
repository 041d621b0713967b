#include "ui/qt/shape_painting.h"

#include "ui/graphic_drawing.h"
#include "ui/qt/graphic_painting.h"

namespace ui::qt {

QRect shapeFill(const GraphicPainting& painting, const QRect& bounds)
{
    // Only where the painter snaps to device pixels; the identity elsewhere
    // gives the fill in the painter's pixels.
    const ui::DeviceScale device = painting.deviceScale().value_or(ui::DeviceScale {});
    return toQRect(ui::cellFill(device, painting.zoom(), toRect(bounds)));
}

} // namespace ui::qt

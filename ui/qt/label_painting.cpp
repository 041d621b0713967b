#include "ui/label.h"
#include "ui/qt/graphic_painting.h"
#include "ui/qt/style.h"
#include "ui/qt/widgets.h"

namespace ui::qt {

void paintLabel(GraphicPainting& painting, const ui::Control& label)
{
    if (label.caption().empty())
        return;
    painting.leaveDevicePixels();
    // A label greys out only when it is disabled itself, not for its
    // container's sake.
    const QColor colour = label.enabled()
        ? resolveColor(label.font().color)
        : painting.palette().color(QPalette::Disabled, QPalette::WindowText);
    const QRect box = painting.toPixels(label.bounds());
    drawCaption(painting.painter(), box,
        box.adjusted(-kLabelOverhang, -kLabelOverhang, kLabelOverhang, kLabelOverhang),
        painting.font(label.font()), colour, toQString(label.caption()));
}

} // namespace ui::qt

#include "ui/caption_fit.h"

#include <algorithm>

namespace ui {

int shiftInside(int low, int high, int size)
{
    const int roomAfter = size - 1 - high;
    if (low < 0)
        return std::min(-low, std::max(0, roomAfter));
    if (roomAfter < 0)
        return -std::min(-roomAfter, low);
    return 0;
}

CaptionFit fitCaption(
    int height, Size box, const std::function<TextInk(int height)>& measure, int smallest)
{
    CaptionFit fit { height, {} };
    TextInk ink = measure(height);
    // Hinting makes small text wider than the zoom alone would: a smaller
    // size then keeps every letter.
    while (fit.height > std::max(1, smallest)
        && (ink.width() > box.width || ink.height() > box.height)) {
        --fit.height;
        ink = measure(fit.height);
    }
    if (!ink.empty())
        fit.offset = { shiftInside(ink.left, ink.right, box.width),
            shiftInside(ink.top, ink.bottom, box.height) };
    return fit;
}

} // namespace ui

/*
 * Works out each axis alone, through one helper that both share.
 */
#include "ui/scroll_into_view.h"

#include <algorithm>

namespace ui {

namespace {

int onAxis(int offset, int view, int area, int start, int length)
{
    if (view <= 0)
        return 0;
    if (start + length > offset + view)
        offset = start + length - view;
    // Tested last so the start wins: offset 0, view 10, start 5, length 20 gives 15, then 5.
    if (start < offset)
        offset = start;
    return std::clamp(offset, 0, std::max(0, area - view));
}

} // namespace

Point scrolledToShow(Point offset, Size view, Size area, const Rect& target)
{
    return { onAxis(offset.x, view.width, area.width, target.left, target.width),
        onAxis(offset.y, view.height, area.height, target.top, target.height) };
}

} // namespace ui

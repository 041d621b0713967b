#pragma once

#include "ui/rect.h"

namespace ui {

// A window smaller than its layout at the smallest zoom shows a part of it
// and scrolls. What comes into view, once for every back end: the control
// that takes the focus, or the cell that the keyboard cursor moves to.

// Where the view scrolls to (its top-left in the layout's pixels) so that
// `target` can be seen, from `offset`, with `view` the size it shows of an
// area of `area`: as little as needed on each axis, nothing where the target
// is in view already; a target larger than the view shows its top or left.
// The view never goes beyond the area.
Point scrolledToShow(Point offset, Size view, Size area, const Rect& target);

} // namespace ui

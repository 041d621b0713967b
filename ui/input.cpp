/*
 * Turns a click or mouse press into a call on the control it lands on, run inside the
 * application's guard.
 */
#include "ui/input.h"

#include "ui/application.h"
#include "ui/cell_grid.h"
#include "ui/clickable.h"

namespace ui {

bool sendClick(Control& control)
{
    auto* clickable = dynamic_cast<Clickable*>(&control);
    if (!clickable || !control.reachable())
        return false;
    Application::instance().guard([&] { clickable->click(); });
    return true;
}

bool sendMouseDown(Control& container, MouseButton button, ShiftState shift, int x, int y)
{
    if (!container.reachable())
        return false;
    // The keyboard goes on from where the mouse pressed, on an enabled cell or not.
    if (CellGrid* grid = container.cellGrid(); grid && button == MouseButton::Left)
        if (const int index = grid->indexAt(x, y); index >= 0)
            grid->moveTo(index);
    // The grid's cursor has moved by now, so false below means only that no graphic child took the
    // press; one at left 40, pressed at x 50, gets x 10.
    Control* hit = container.graphicChildAt(x, y);
    if (!hit)
        return false;
    Application::instance().guard(
        [&] { hit->mouseDown(button, shift, x - hit->left(), y - hit->top()); });
    return true;
}

} // namespace ui

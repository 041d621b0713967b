#include "ui/input.h"

#include "ui/application.h"
#include "ui/button.h"
#include "ui/menu.h"
#include "ui/shape.h"

namespace ui {

bool sendClick(Control& control)
{
    if (!control.reachable())
        return false;
    if (auto* button = dynamic_cast<Button*>(&control))
        Application::instance().guard([&] { button->click(); });
    else if (auto* item = dynamic_cast<MenuItem*>(&control))
        Application::instance().guard([&] { item->click(); });
    else
        return false;
    return true;
}

bool sendMouseDown(Control& container, MouseButton button, ShiftState shift, int x, int y)
{
    if (!container.reachable())
        return false;
    Control* hit = container.graphicChildAt(x, y);
    if (!hit)
        return false;
    if (auto* shape = dynamic_cast<Shape*>(hit); shape && shape->onMouseDown)
        Application::instance().guard(
            [&] { shape->onMouseDown(shape, button, shift, x - shape->left(), y - shape->top()); });
    return true;
}

} // namespace ui

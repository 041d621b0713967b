#pragma once

#include "ui/control.h"

#include <functional>

namespace ui {

using ClickHandler = std::function<void(Control* sender)>;

// A control the user clicks: a button or a menu command. click() runs its
// handler as a click would.
class Clickable : public Control {
public:
    explicit Clickable(Control* parent)
        : Control(parent)
    {
    }
    virtual void click()
    {
        if (onClick)
            onClick(this);
    }
    ClickHandler onClick;
};

} // namespace ui

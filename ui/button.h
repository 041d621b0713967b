#pragma once

#include "ui/control.h"

#include <functional>

namespace ui {

using ClickHandler = std::function<void(Control* sender)>;

// A push button. click() runs its handler as a press of the button would.
class Button : public Control {
public:
    explicit Button(Control* parent)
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

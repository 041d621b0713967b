#pragma once

#include "ui/button.h"
#include "ui/control.h"

namespace ui {

// A menu bar; its items are its children.
class MainMenu : public Control {
public:
    explicit MainMenu(Control* form)
        : Control(form)
    {
    }
};

// A menu title or command. A title's items are its children.
class MenuItem : public Control {
public:
    explicit MenuItem(Control* parent)
        : Control(parent)
    {
    }
    void click()
    {
        if (onClick)
            onClick(this);
    }
    ClickHandler onClick;
};

} // namespace ui

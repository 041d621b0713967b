#pragma once

#include "ui/clickable.h"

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
class MenuItem : public Clickable {
public:
    explicit MenuItem(Control* parent)
        : Clickable(parent)
    {
    }
};

} // namespace ui

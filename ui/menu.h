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
    ControlKind kind() const override { return ControlKind::MainMenu; }
};

// A menu title or command. A title's items are its children.
class MenuItem : public Clickable {
public:
    explicit MenuItem(Control* parent)
        : Clickable(parent)
    {
    }
    ControlKind kind() const override { return ControlKind::MenuItem; }
};

} // namespace ui

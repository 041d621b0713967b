#pragma once

#include "ui/control.h"

namespace ui {

// A caption painted by its parent, left and top aligned, on a transparent
// background.
class Label : public Control {
public:
    explicit Label(Control* parent)
        : Control(parent)
    {
    }
    ControlKind kind() const override { return ControlKind::Label; }
};

} // namespace ui

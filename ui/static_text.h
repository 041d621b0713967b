#pragma once

#include "ui/control.h"

namespace ui {

// A caption with a widget of its own.
class StaticText : public Control {
public:
    explicit StaticText(Control* parent)
        : Control(parent)
    {
    }
    ControlKind kind() const override { return ControlKind::StaticText; }
};

} // namespace ui

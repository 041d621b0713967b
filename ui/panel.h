#pragma once

#include "ui/control.h"

namespace ui {

// A raised container.
class Panel : public Control {
public:
    explicit Panel(Control* parent)
        : Control(parent)
    {
    }
    ControlKind kind() const override { return ControlKind::Panel; }
};

} // namespace ui

#pragma once

#include "ui/control.h"

namespace ui {

// A framed container with a caption. Disabled, it takes no input but its
// contents keep their look.
class GroupBox : public Control {
public:
    explicit GroupBox(Control* parent)
        : Control(parent)
    {
    }
    ControlKind kind() const override { return ControlKind::GroupBox; }
};

} // namespace ui

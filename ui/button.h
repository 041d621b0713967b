#pragma once

#include "ui/clickable.h"

namespace ui {

// A push button.
class Button : public Clickable {
public:
    explicit Button(Control* parent)
        : Clickable(parent)
    {
    }
    ControlKind kind() const override { return ControlKind::Button; }
};

} // namespace ui

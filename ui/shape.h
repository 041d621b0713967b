#pragma once

#include "ui/control.h"
#include "ui/mouse.h"

#include <functional>

namespace ui {

// A plain square with a one-pixel black outline around a fill in its brush
// colour. It has no widget: its parent paints it.
class Shape : public Control {
public:
    using MouseDownHandler
        = std::function<void(Control* sender, MouseButton, ShiftState, int x, int y)>;

    explicit Shape(Control* parent)
        : Control(parent)
    {
        setSize();
    }
    ControlKind kind() const override { return ControlKind::Shape; }

    Color brushColor() const { return brushColor_; }
    void setBrushColor(Color c)
    {
        if (c == brushColor_)
            return;
        brushColor_ = c;
        notify(Property::BrushColor);
    }
    Color penColor() const { return clBlack; }

    void mouseDown(MouseButton button, ShiftState shift, int x, int y) override
    {
        if (onMouseDown)
            onMouseDown(this, button, shift, x, y);
    }

    MouseDownHandler onMouseDown;

private:
    void setSize() { setBounds({ 0, 0, 65, 65 }); }
    Color brushColor_ = clWhite;
};

} // namespace ui

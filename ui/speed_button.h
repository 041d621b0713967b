#pragma once

#include "ui/button.h"
#include "ui/glyph.h"

namespace ui {

// A flat tool button with a glyph and no focus of its own.
class SpeedButton : public Button {
public:
    explicit SpeedButton(Control* parent)
        : Button(parent)
    {
    }
    ControlKind kind() const override { return ControlKind::SpeedButton; }
    Glyph glyph() const { return glyph_; }
    void setGlyph(Glyph g) { glyph_ = g; }

private:
    Glyph glyph_ = Glyph::None;
};

} // namespace ui

#pragma once

#include "ui/button.h"

namespace ui {

// A button with a glyph beside its caption. The close kind closes the form
// that holds it, after its own handler if it has one.
class BitButton : public Button {
public:
    enum class Kind { Custom, Close };

    explicit BitButton(Control* parent)
        : Button(parent)
    {
    }

    Kind buttonKind() const { return kind_; }
    ControlKind kind() const override { return ControlKind::BitButton; }
    void setButtonKind(Kind k);

    void click() override;

private:
    Kind kind_ = Kind::Custom;
};

} // namespace ui

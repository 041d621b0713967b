#pragma once

#include "ui/control.h"

namespace ui {

// A single-line text field; read-only, it shows a value.
class Edit : public Control {
public:
    explicit Edit(Control* parent)
        : Control(parent)
    {
        setColor(Color::rgb(255, 255, 255));
    }
    ControlKind kind() const override { return ControlKind::Edit; }

    const std::string& text() const { return caption(); }
    void setText(std::string t) { setCaption(std::move(t)); }

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }

private:
    bool readOnly_ = false;
};

} // namespace ui

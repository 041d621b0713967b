#pragma once

#include "ui/color.h"

#include <string>

namespace ui {

// Height is the character height in pixels, so the layout does not depend on
// the screen's DPI.
struct Font {
    std::string name = "MS Sans Serif";
    int height = 11;
    bool bold = false;
    bool italic = false;
    Color color = clWindowText;

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace ui

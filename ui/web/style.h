#pragma once

#include "ui/color.h"
#include "ui/font.h"

#include <string>

// The page's colours and fonts, as the desktop build shows them.

namespace ui::web {

// "#rrggbb"; a desktop colour as the page's fixed scheme has it, or as the
// application pinned it.
std::string cssColor(ui::Color color);
// The colour of greyed text.
std::string greyedColor();
// The family a face is shown in: the stand-in served with the page.
std::string familyOf(const std::string& face);
// A caption as the page script takes it: the access key's letter between
// two \x01, without the '&'.
std::string markedCaption(const std::string& caption);
// A canvas font: "bold italic 11px 'Family'".
std::string canvasFont(const ui::Font& font);

} // namespace ui::web

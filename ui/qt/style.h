#pragma once

#include "ui/color.h"
#include "ui/font.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <string>

namespace ui::qt {

// The gray of clWindowFrame, the same on every desktop so that settled hits
// always look alike.
inline constexpr QRgb kWindowFrameGray = qRgb(96, 96, 96);
// clHighlight when the desktop's highlight would be mistaken for a shot.
inline constexpr QRgb kFallbackHighlight = qRgb(48, 140, 198);

// Turns a colour into RGB; symbolic ones are taken from the application's
// palette at the moment of the call, so call this when painting.
QColor resolveColor(ui::Color color);

// The font as Qt draws it: the family with our substitutes, the character
// height in pixels so that the layout does not follow the screen's DPI.
QFont toQFont(const ui::Font& font);

QString toQString(const std::string& utf8);

// A palette whose disabled colours are its active ones: the contents of a
// disabled container take no input but keep their look.
QPalette ungreyedPalette(const QPalette& base);

} // namespace ui::qt

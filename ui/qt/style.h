#pragma once

#include "ui/color.h"
#include "ui/font.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

namespace ui::qt {

// Turns a colour into RGB; symbolic ones are taken from the application's
// palette at the moment of the call, so call this when painting, unless the
// application pins them (ui::Application).
QColor resolveColor(ui::Color color);

// The font as Qt draws it: the family with our substitutes, the character
// height in pixels so that the layout does not follow the screen's DPI.
QFont toQFont(const ui::Font& font);

QString toQString(const std::string& utf8);

// The pixels a top-left aligned, single-line caption really inks, relative
// to the top-left of its line; measured by drawing it once, since font
// metrics are a pixel off either way for some glyphs.
QRect captionInk(const QFont& font, const QString& text);

// Where a caption's ink would stick out of its box by a pixel or two (an
// italic's overhang, a long descender of a stand-in font), the offset that
// moves it back inside, as far as the room on the other side allows. Zero
// for a caption that fits as it is.
QPoint captionOffset(const QFont& font, const QString& text, QSize box);

// How far a label's ink may reach beyond its bounds when even the offset
// cannot bring it inside; a label repaints this much around itself.
inline constexpr int kLabelOverhang = 2;

// A caption as the user sees it, by ui::withoutMnemonic's rule.
QString withoutMnemonic(const QString& caption);

// A palette whose disabled colours are its active ones: the contents of a
// disabled container take no input but keep their look.
QPalette ungreyedPalette(const QPalette& base);

} // namespace ui::qt

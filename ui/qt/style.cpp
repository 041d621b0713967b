#include "ui/qt/style.h"

#include <QApplication>

namespace ui::qt {

namespace {

QColor fromRgb(ui::Color c)
{
    return QColor(c.red(), c.green(), c.blue());
}

// A highlight equal to one of these would make an unshot cell look shot.
bool clashesWithShotColours(const QColor& c)
{
    const QRgb rgb = c.rgb();
    for (ui::Color shot : { ui::clGreen, ui::clMaroon, ui::clBlack })
        if (rgb == fromRgb(shot).rgb())
            return true;
    return rgb == kWindowFrameGray;
}

} // namespace

QColor resolveColor(ui::Color color)
{
    if (!color.isSystem())
        return fromRgb(color);
    const QPalette palette = QApplication::palette();
    switch (color.systemColor()) {
    case ui::SystemColor::Highlight: {
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        return clashesWithShotColours(highlight) ? QColor(kFallbackHighlight) : highlight;
    }
    case ui::SystemColor::WindowFrame:
        return QColor(kWindowFrameGray);
    case ui::SystemColor::BtnFace:
        return palette.color(QPalette::Active, QPalette::Window);
    case ui::SystemColor::WindowText:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
    return fromRgb(color);
}

QFont toQFont(const ui::Font& font)
{
    // The classic bitmap face has no outline on Linux; Liberation Sans keeps
    // its proportions. Calibri and Bookman Old Style are mapped by
    // fontconfig to their metric-compatible stand-ins.
    const QString family
        = font.name == "MS Sans Serif" ? QStringLiteral("Liberation Sans") : toQString(font.name);
    QFont f(family);
    f.setPixelSize(font.height);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

QString toQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QPalette ungreyedPalette(const QPalette& base)
{
    QPalette p = base;
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = QPalette::ColorRole(r);
        if (role == QPalette::NoRole)
            continue;
        p.setBrush(QPalette::Disabled, role, base.brush(QPalette::Active, role));
    }
    return p;
}

} // namespace ui::qt

#include "ui/qt/style.h"

#include "ui/application.h"
#include "ui/caption_fit.h"
#include "ui/font_stand_ins.h"
#include "ui/mnemonic.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <utility>

namespace ui::qt {

namespace {

QColor fromRgb(ui::Color c)
{
    return QColor(c.red(), c.green(), c.blue());
}

bool clashesWithColoursToAvoid(const QColor& c)
{
    for (ui::Color avoid : ui::Application::instance().highlightUnlike())
        if (!(avoid.isSystem() && avoid.systemColor() == ui::SystemColor::Highlight)
            && resolveColor(avoid).rgb() == c.rgb())
            return true;
    return false;
}

} // namespace

QColor resolveColor(ui::Color color)
{
    if (!color.isSystem())
        return fromRgb(color);
    const ui::Application& app = ui::Application::instance();
    if (const std::optional<ui::Color> pinned = app.pinnedSystemColor(color.systemColor()))
        return fromRgb(*pinned);
    const QPalette palette = QApplication::palette();
    switch (color.systemColor()) {
    case ui::SystemColor::Highlight: {
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        return clashesWithColoursToAvoid(highlight) ? fromRgb(app.highlightInstead()) : highlight;
    }
    case ui::SystemColor::WindowFrame:
        return palette.color(QPalette::Active, QPalette::Shadow);
    case ui::SystemColor::BtnFace:
        return palette.color(QPalette::Active, QPalette::Window);
    case ui::SystemColor::WindowText:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
    return fromRgb(color);
}

namespace {

// The family Qt is asked for. The classic bitmap face has no outline on
// Linux: its stand-in (ui::fontStandIn) keeps its proportions. The others'
// stand-ins are asked for by their own names when the face itself is
// missing: asking for a missing face costs a fontconfig query for a
// substitute at its first use.
QString familyOf(const std::string& name)
{
    const QString standIn = toQString(std::string(ui::fontStandIn(name)));
    if (name == "MS Sans Serif")
        return standIn;
    const QString family = toQString(name);
    if (standIn == family)
        return family;
    // A family made by several foundries is listed once for each, as
    // "Family [Foundry]".
    static const QStringList installed = QFontDatabase::families();
    auto listed = [](const QString& f) {
        return std::any_of(installed.begin(), installed.end(), [&f](const QString& entry) {
            return entry == f
                || (entry.startsWith(f) && entry.mid(f.size()).startsWith(QLatin1String(" [")));
        });
    };
    if (!listed(family) && listed(standIn))
        return standIn;
    return family;
}

} // namespace

QFont toQFont(const ui::Font& font)
{
    QFont f(familyOf(font.name));
    f.setPixelSize(font.height);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

QString toQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QRect captionInk(const QFont& font, const QString& text)
{
    static QHash<QString, QRect> cache;
    const QString key = font.key() + QLatin1Char('\x1f') + text;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const QFontMetrics metrics(font);
    // Room for overhangs on every side of the line.
    const int pad = metrics.height();
    QImage image(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad,
        QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(pad, pad, image.width() - pad, metrics.height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (!line[x])
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const QRect ink = right < 0
        ? QRect()
        : QRect(QPoint(left - pad, top - pad), QPoint(right - pad, bottom - pad));
    // Captions are few and fixed; a caption that keeps changing must not
    // make the cache grow without end.
    if (cache.size() > 4096)
        cache.clear();
    cache.insert(key, ink);
    return ink;
}

QPoint captionOffset(const QFont& font, const QString& text, QSize box)
{
    if (text.isEmpty() || text.contains(QLatin1Char('\n')))
        return {};
    static QHash<QString, QPoint> cache;
    const QString key = font.key() + QLatin1Char('\x1f') + QString::number(box.width())
        + QLatin1Char('x') + QString::number(box.height()) + QLatin1Char('\x1f') + text;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPoint offset;
    // The glyphs' outlines, rounded outwards, hold every pixel they ink: a
    // caption whose outlines fit its box needs no pixel count, and most do.
    const QFontMetrics metrics(font);
    const QRect outlines = metrics.tightBoundingRect(text).translated(0, metrics.ascent());
    if (!QRect(QPoint(0, 0), box).contains(outlines)) {
        if (const QRect ink = captionInk(font, text); !ink.isNull())
            offset = QPoint(ui::shiftInside(ink.left(), ink.right(), box.width()),
                ui::shiftInside(ink.top(), ink.bottom(), box.height()));
    }
    if (cache.size() > 4096)
        cache.clear();
    cache.insert(key, offset);
    return offset;
}

QString withoutMnemonic(const QString& caption)
{
    return toQString(ui::withoutMnemonic(caption.toStdString()));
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

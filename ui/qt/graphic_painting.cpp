#include "ui/qt/graphic_painting.h"

#include "ui/qt/style.h"
#include "ui/qt/wayland_outputs.h"

#include <QApplication>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

namespace ui::qt {

namespace {

std::optional<ui::DeviceScale> deviceScaleOf(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale)
        return std::nullopt;
    // Qt calls a scale within rounding of 1 a plain shift; so does the
    // drawing that snaps to it.
    if (t.type() <= QTransform::TxTranslate)
        return ui::DeviceScale { 1, 1, t.dx(), t.dy() };
    // A window on the screen: the compositor may scale its buffer onto the
    // output (pictures and printouts are not).
    double output = 1;
    if (QPaintDevice* device = painter.device(); device && device->devType() == QInternal::Widget)
        output = outputPerDevicePixelOf(static_cast<QWidget*>(device)->screen());
    return ui::DeviceScale { t.m11(), t.m22(), t.dx(), t.dy(), output };
}

} // namespace

GraphicPainting::GraphicPainting(QPainter& painter, Zoom zoom)
    : ui::Painter(deviceScaleOf(painter))
    , painter_(painter)
    , zoom_(zoom)
    , palette_(QApplication::palette())
    , transform_(painter.deviceTransform())
{
}

const QColor& GraphicPainting::color(ui::Color c)
{
    for (CachedColor& e : colors_)
        if (e.used && e.key == c)
            return e.value;
    // The slots are reused in turn, so a fifth colour overwrites the oldest, and with it what an
    // earlier returned reference shows.
    CachedColor& e = colors_[nextColor_];
    nextColor_ = (nextColor_ + 1) % kCachedColors;
    e = { true, c, resolveColor(c) };
    return e.value;
}

const QFont& GraphicPainting::font(const ui::Font& f)
{
    if (!lastFont_ || !(*lastFont_ == f)) {
        font_ = toQFont(f);
        lastFont_ = f;
    }
    return font_;
}

void GraphicPainting::enterDevicePixels()
{
    if (inDevice_)
        return;
    painter_.save();
    // The world transform that makes the whole transform the identity.
    painter_.setWorldTransform(transform_.inverted() * painter_.worldTransform());
    inDevice_ = true;
}

void GraphicPainting::restoreLogicalPixels()
{
    painter_.restore();
    inDevice_ = false;
}

void GraphicPainting::fillRect(const ui::Rect& r, ui::Color c)
{
    leaveDevicePixels();
    painter_.fillRect(toQRect(r), color(c));
}

void GraphicPainting::fillDeviceRect(const ui::Rect& r, ui::Color c)
{
    enterDevicePixels();
    painter_.fillRect(toQRect(r), color(c));
}

// Qt strokes an outline and flattens its curves in the units it is drawn
// in; they are drawn in units of the pen's width, so that a picture comes out
// alike at every size, as it did when it was drawn on its own grid and
// scaled.
class GraphicPainting::PenUnits {
public:
    PenUnits(GraphicPainting& painting, const ui::Pen& pen)
        : p_(painting.painter_)
        , unit_(pen.width > 0 ? pen.width : 1)
    {
        painting.leaveDevicePixels();
        p_.save();
        p_.scale(unit_, unit_);
        p_.setPen(QPen(painting.color(pen.color), pen.width > 0 ? 1.0 : 0.0));
    }
    ~PenUnits() { p_.restore(); }
    PenUnits(const PenUnits&) = delete;
    PenUnits& operator=(const PenUnits&) = delete;

    QPointF at(ui::PointF p) const { return QPointF(p.x / unit_, p.y / unit_); }
    QRectF rect(const ui::EdgesF& r) const
    {
        return QRectF(at({ r.left, r.top }), at({ r.right, r.bottom }));
    }

private:
    QPainter& p_;
    const double unit_;
};

void GraphicPainting::drawLine(ui::PointF from, ui::PointF to, const ui::Pen& pen)
{
    const PenUnits units(*this, pen);
    painter_.drawLine(units.at(from), units.at(to));
}

void GraphicPainting::drawRect(
    const ui::EdgesF& r, const ui::Pen& pen, std::optional<ui::Color> fill)
{
    const PenUnits units(*this, pen);
    if (fill)
        painter_.setBrush(color(*fill));
    else
        painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(units.rect(r));
}

void GraphicPainting::drawPolygon(
    std::span<const ui::PointF> points, const ui::Pen& pen, ui::Color fill)
{
    const PenUnits units(*this, pen);
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const ui::PointF& p : points)
        polygon << units.at(p);
    painter_.setBrush(color(fill));
    painter_.drawPolygon(polygon);
}

void GraphicPainting::drawEllipse(const ui::EdgesF& box, const ui::Pen& pen, ui::Color fill)
{
    const PenUnits units(*this, pen);
    painter_.setBrush(color(fill));
    painter_.drawEllipse(units.rect(box));
}

void GraphicPainting::drawText(const ui::Rect& box, const ui::Font& f, ui::Color c, bool greyed,
    std::string_view text, ui::TextAlign)
{
    leaveDevicePixels();
    const QString caption = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QFont& qfont = font(f);
    const QRect r = toQRect(box);
    // Ink that would stick out of the box is moved back inside.
    const QPoint offset = captionOffset(qfont, withoutMnemonic(caption), r.size());
    // The font and pen stay set: every other call sets its own pen, and a
    // label's clip restores both.
    painter_.setFont(qfont);
    painter_.setPen(greyed ? palette_.color(QPalette::Disabled, QPalette::WindowText) : color(c));
    painter_.drawText(r.translated(offset),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip, caption);
}

void GraphicPainting::pushClip(const ui::Rect& r)
{
    leaveDevicePixels();
    painter_.save();
    painter_.setClipRect(toQRect(r), Qt::IntersectClip);
}

void GraphicPainting::popClip()
{
    leaveDevicePixels();
    painter_.restore();
}

} // namespace ui::qt

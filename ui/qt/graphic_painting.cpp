/*
 * Holds what is shared during one repaint: a small colour cache, the last font, and the switch
 * between logical and device pixels. The painter's transform is read once, at construction, so the
 * mapping to device pixels stays the same after enterDevicePixels() has changed the painter.
 */
#include "ui/qt/graphic_painting.h"

#include "ui/qt/style.h"

#include <QApplication>

namespace ui::qt {

GraphicPainting::GraphicPainting(QPainter& painter, Zoom zoom)
    : painter_(painter)
    , zoom_(zoom)
    , palette_(QApplication::palette())
    , device_(painter.deviceTransform())
    , snapped_(device_.type() <= QTransform::TxScale)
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
        font_ = toQFont(zoom_.font(f));
        lastFont_ = f;
    }
    return font_;
}

QRect GraphicPainting::toDevicePixels(const QRect& r) const
{
    // At scale 1.5, a rectangle from 1 to 2 maps to 2 to 3, and its neighbour from 2 to 3 maps to
    // 3 to 5: no gap, no overlap.
    const int left = qRound(device_.map(QPointF(r.left(), 0)).x());
    const int right = qRound(device_.map(QPointF(r.left() + r.width(), 0)).x());
    const int top = qRound(device_.map(QPointF(0, r.top())).y());
    const int bottom = qRound(device_.map(QPointF(0, r.top() + r.height())).y());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void GraphicPainting::enterDevicePixels()
{
    // Keeps save and restore paired when calls repeat.
    if (inDevice_)
        return;
    painter_.save();
    // The world transform that makes the whole transform the identity.
    painter_.setWorldTransform(device_.inverted() * painter_.worldTransform());
    inDevice_ = true;
}

void GraphicPainting::leaveDevicePixels()
{
    if (!inDevice_)
        return;
    painter_.restore();
    inDevice_ = false;
}

} // namespace ui::qt

#include "ui/qt/glyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>

namespace ui::qt {

namespace {

// Every glyph is drawn on a 25-unit grid and scaled to the wanted size.
constexpr qreal kGrid = 25.0;

const QColor kOutline(64, 48, 16);

void drawOpenFolder(QPainter& p)
{
    const QColor back(214, 160, 40);
    const QColor front(250, 204, 80);
    p.setPen(QPen(kOutline, 1.0));
    // The folder's back with its tab.
    QPolygonF rear;
    rear << QPointF(2.5, 6.5) << QPointF(8.5, 6.5) << QPointF(10.5, 8.5) << QPointF(19.5, 8.5)
         << QPointF(19.5, 20.5) << QPointF(2.5, 20.5);
    p.setBrush(back);
    p.drawPolygon(rear);
    // A sheet of paper sticking out.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 4.5, 11, 9));
    // The front flap, swung open towards the viewer.
    QPolygonF flap;
    flap << QPointF(6.5, 12.5) << QPointF(23.5, 12.5) << QPointF(19.5, 20.5) << QPointF(2.5, 20.5);
    p.setBrush(front);
    p.drawPolygon(flap);
}

void drawSaveDisk(QPainter& p)
{
    const QColor body(40, 70, 150);
    const QColor metal(200, 204, 210);
    p.setPen(QPen(QColor(16, 24, 56), 1.0));
    // The case with its cut corner.
    QPolygonF shell;
    shell << QPointF(2.5, 2.5) << QPointF(19.5, 2.5) << QPointF(22.5, 5.5) << QPointF(22.5, 22.5)
          << QPointF(2.5, 22.5);
    p.setBrush(body);
    p.drawPolygon(shell);
    // The metal shutter at the top with its window.
    p.setBrush(metal);
    p.drawRect(QRectF(6.5, 2.5, 11, 7));
    p.setBrush(body);
    p.drawRect(QRectF(13.5, 3.5, 2, 5));
    // The paper label at the bottom.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 13.5, 14, 9));
    p.setPen(QPen(QColor(120, 120, 140), 1.0));
    p.drawLine(QPointF(7.5, 16.5), QPointF(17.5, 16.5));
    p.drawLine(QPointF(7.5, 19.5), QPointF(17.5, 19.5));
}

void drawClose(QPainter& p)
{
    // A door standing open with an arrow leading out of it.
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(3.5, 2.5, 12, 20));
    QPolygonF door;
    door << QPointF(3.5, 2.5) << QPointF(10.5, 5.5) << QPointF(10.5, 24.5) << QPointF(3.5, 22.5);
    p.setBrush(QColor(176, 110, 50));
    p.drawPolygon(door);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(8.8, 14.0), 0.9, 0.9);
    QPolygonF arrow;
    arrow << QPointF(12.5, 10.5) << QPointF(17.5, 10.5) << QPointF(17.5, 7.0) << QPointF(23.5, 12.5)
          << QPointF(17.5, 18.0) << QPointF(17.5, 14.5) << QPointF(12.5, 14.5);
    p.setPen(QPen(QColor(0, 80, 0), 1.0));
    p.setBrush(QColor(40, 170, 40));
    p.drawPolygon(arrow);
}

void drawGlyph(QPainter& p, ui::Glyph glyph, const QRectF& target)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(target.topLeft());
    p.scale(target.width() / kGrid, target.height() / kGrid);
    switch (glyph) {
    case ui::Glyph::OpenFolder:
        drawOpenFolder(p);
        break;
    case ui::Glyph::SaveDisk:
        drawSaveDisk(p);
        break;
    case ui::Glyph::Close:
        drawClose(p);
        break;
    case ui::Glyph::None:
        break;
    }
    p.restore();
}

class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(ui::Glyph glyph)
        : glyph_(glyph)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        drawGlyph(*painter, glyph_, rect);
    }

    // Asked for at the size in device pixels, also on a scaled desktop.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            drawGlyph(p, glyph_, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    QIconEngine* clone() const override { return new GlyphEngine(glyph_); }

private:
    ui::Glyph glyph_;
};

} // namespace

QIcon glyphIcon(ui::Glyph glyph)
{
    if (glyph == ui::Glyph::None)
        return {};
    return QIcon(new GlyphEngine(glyph));
}

} // namespace ui::qt

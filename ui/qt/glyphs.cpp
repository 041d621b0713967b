/*
 * Turns a glyph into an icon whose engine holds only the glyph's value and draws it anew for each
 * request. Direct painting and pixmaps share one drawing function, which hands the shapes to ui's
 * code through a GraphicPainting. Only the pixmap path greys a disabled icon.
 */
#include "ui/qt/glyphs.h"

#include "ui/glyph_drawing.h"
#include "ui/qt/graphic_painting.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace ui::qt {

namespace {

void drawGlyph(QPainter& p, ui::Glyph glyph, const QRectF& target)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    {
        // Must be destroyed before restore(): if it is still in device pixels, its destructor pops
        // its own saved state, and the two saves have to nest.
        GraphicPainting painting(p);
        ui::drawGlyph(painting, glyph,
            ui::EdgesF { target.left(), target.top(), target.right(), target.bottom() });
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
            // The painter has to end before the pixmap is handed to the style or returned.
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
    // The icon takes ownership of the engine.
    return QIcon(new GlyphEngine(glyph));
}

} // namespace ui::qt

/*
 * Draws the button pictures as shapes through a Painter. drawGlyph wraps the painter and the box
 * in a GlyphGrid, which turns grid units into the painter's pixels, and passes it to the function
 * for the glyph asked for. The pen and brush stay set in the grid until changed, so each shape
 * takes the colours set last. Shapes are painted from back to front, later ones covering earlier
 * ones.
 */
#include "ui/glyph_drawing.h"

#include <initializer_list>
#include <vector>

namespace ui {

namespace {

// The glyph's grid mapped onto its box.
class GlyphGrid {
public:
    GlyphGrid(Painter& painter, const EdgesF& box)
        : painter_(painter)
        , left_(box.left)
        , top_(box.top)
        , sx_((box.right - box.left) / kGlyphGrid)
        , sy_((box.bottom - box.top) / kGlyphGrid)
    {
    }

    // The width follows the horizontal scale alone: a box 50 wide and 25 high gives lines two
    // pixels wide in both directions.
    void pen(Color c) { pen_ = Pen { c, sx_ }; }
    void brush(Color c) { brush_ = c; }
    void polygon(std::initializer_list<PointF> points)
    {
        std::vector<PointF> mapped;
        mapped.reserve(points.size());
        for (const PointF& p : points)
            mapped.push_back(at(p));
        painter_.drawPolygon(mapped, pen_, brush_);
    }
    void rect(double x, double y, double w, double h)
    {
        painter_.drawRect(edges(x, y, x + w, y + h), pen_, brush_);
    }
    void line(PointF a, PointF b) { painter_.drawLine(at(a), at(b), pen_); }
    void disc(PointF c, double r)
    {
        // The corners are scaled on each axis separately, so the disc becomes an ellipse in a box
        // that is not square.
        painter_.drawEllipse(edges(c.x - r, c.y - r, c.x + r, c.y + r), pen_, brush_);
    }

private:
    PointF at(PointF p) const { return PointF { left_ + p.x * sx_, top_ + p.y * sy_ }; }
    EdgesF edges(double l, double t, double r, double b) const
    {
        const PointF a = at({ l, t });
        const PointF z = at({ r, b });
        return EdgesF { a.x, a.y, z.x, z.y };
    }

    // Held by reference, so the painter must outlive the grid; drawGlyph needs the grid only for
    // one call.
    Painter& painter_;
    const double left_, top_, sx_, sy_;
    Pen pen_;
    Color brush_ = clWhite;
};

constexpr Color kOutline = Color::rgb(64, 48, 16);

void drawOpenFolder(GlyphGrid& g)
{
    g.pen(kOutline);
    // The folder's back with its tab.
    g.brush(Color::rgb(214, 160, 40));
    // The half units suit the pen: a line one unit wide centred on 2.5 covers 2 to 3, a whole
    // pixel in a 25-pixel box.
    g.polygon({ { 2.5, 6.5 }, { 8.5, 6.5 }, { 10.5, 8.5 }, { 19.5, 8.5 }, { 19.5, 20.5 },
        { 2.5, 20.5 } });
    // A sheet of paper sticking out.
    g.brush(clWhite);
    g.rect(5.5, 4.5, 11, 9);
    // The front flap, swung open towards the viewer.
    g.brush(Color::rgb(250, 204, 80));
    // Drawn after the sheet, which reaches down to 13.5, so that the flap's top edge at 12.5
    // covers its lower end.
    g.polygon({ { 6.5, 12.5 }, { 23.5, 12.5 }, { 19.5, 20.5 }, { 2.5, 20.5 } });
}

void drawSaveDisk(GlyphGrid& g)
{
    constexpr Color body = Color::rgb(40, 70, 150);
    g.pen(Color::rgb(16, 24, 56));
    // The case with its cut corner.
    g.brush(body);
    g.polygon({ { 2.5, 2.5 }, { 19.5, 2.5 }, { 22.5, 5.5 }, { 22.5, 22.5 }, { 2.5, 22.5 } });
    // The metal shutter at the top with its window.
    g.brush(Color::rgb(200, 204, 210));
    g.rect(6.5, 2.5, 11, 7);
    g.brush(body);
    g.rect(13.5, 3.5, 2, 5);
    // The paper label at the bottom.
    g.brush(clWhite);
    g.rect(5.5, 13.5, 14, 9);
    // Changed only after the label's rectangle, which keeps the dark outline; just the two writing
    // lines are lighter.
    g.pen(Color::rgb(120, 120, 140));
    g.line({ 7.5, 16.5 }, { 17.5, 16.5 });
    g.line({ 7.5, 19.5 }, { 17.5, 19.5 });
}

void drawClose(GlyphGrid& g)
{
    // A door standing open with an arrow leading out of it.
    g.pen(kOutline);
    g.brush(Color::rgb(150, 150, 150));
    g.rect(3.5, 2.5, 12, 20);
    g.brush(Color::rgb(176, 110, 50));
    g.polygon({ { 3.5, 2.5 }, { 10.5, 5.5 }, { 10.5, 24.5 }, { 3.5, 22.5 } });
    g.brush(kOutline);
    g.disc({ 8.8, 14.0 }, 0.9);
    g.pen(Color::rgb(0, 80, 0));
    g.brush(Color::rgb(40, 170, 40));
    // The arrow comes last because it starts at 12.5, inside the frame that ends at 15.5, and must
    // lie over its edge.
    g.polygon({ { 12.5, 10.5 }, { 17.5, 10.5 }, { 17.5, 7.0 }, { 23.5, 12.5 }, { 17.5, 18.0 },
        { 17.5, 14.5 }, { 12.5, 14.5 } });
}

} // namespace

void drawGlyph(Painter& painter, Glyph glyph, const EdgesF& box)
{
    GlyphGrid grid(painter, box);
    switch (glyph) {
    case Glyph::OpenFolder:
        drawOpenFolder(grid);
        break;
    case Glyph::SaveDisk:
        drawSaveDisk(grid);
        break;
    case Glyph::Close:
        drawClose(grid);
        break;
    case Glyph::None:
        break;
    }
}

} // namespace ui

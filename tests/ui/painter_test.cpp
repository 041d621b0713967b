// What a cell, a label and a glyph ask of a back end's painter: the one
// drawing that every back end shares, recorded call by call.
#include "ui/glyph_drawing.h"
#include "ui/graphic_drawing.h"
#include "ui/label.h"
#include "ui/painter.h"
#include "ui/shape.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ui::Rect;
using ui::Zoom;
using ui::ZoomRange;

constexpr ZoomRange kRange { .layoutCell = 15, .smallestCell = 12, .largestCell = 30 };

std::string str(ui::Color c)
{
    std::ostringstream s;
    if (c.isSystem())
        s << "system" << int(c.systemColor());
    else
        s << int(c.red()) << '/' << int(c.green()) << '/' << int(c.blue());
    return s.str();
}

std::string str(const Rect& r)
{
    std::ostringstream s;
    s << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height;
    return s.str();
}

std::string str(const ui::Pen& pen)
{
    std::ostringstream s;
    s << " pen " << str(pen.color) << ' ' << pen.width;
    return s.str();
}

std::string str(const ui::EdgesF& r)
{
    std::ostringstream s;
    s << r.left << ',' << r.top << '-' << r.right << ',' << r.bottom;
    return s.str();
}

// Writes every call down as a line of text.
class RecordingPainter : public ui::Painter {
public:
    explicit RecordingPainter(std::optional<ui::DeviceScale> device = ui::DeviceScale {})
        : ui::Painter(device)
    {
    }

    std::vector<std::string> calls;
    // The rectangles filled, in device pixels where they were given so.
    std::vector<Rect> filled;

    void fillRect(const Rect& r, ui::Color c) override
    {
        calls.push_back("fill " + str(r) + " " + str(c));
        filled.push_back(r);
    }
    void fillDeviceRect(const Rect& r, ui::Color c) override
    {
        calls.push_back("device fill " + str(r) + " " + str(c));
        filled.push_back(r);
    }
    void drawLine(ui::PointF a, ui::PointF b, const ui::Pen& pen) override
    {
        std::ostringstream s;
        s << "line " << a.x << ',' << a.y << ' ' << b.x << ',' << b.y << str(pen);
        calls.push_back(s.str());
    }
    void drawRect(const ui::EdgesF& r, const ui::Pen& pen, std::optional<ui::Color> fill) override
    {
        std::ostringstream s;
        s << "rect " << str(r) << str(pen) << " fill " << (fill ? str(*fill) : "none");
        calls.push_back(s.str());
    }
    void drawPolygon(
        std::span<const ui::PointF> points, const ui::Pen& pen, ui::Color fill) override
    {
        std::ostringstream s;
        s << "polygon";
        for (const ui::PointF& p : points)
            s << ' ' << p.x << ',' << p.y;
        s << str(pen) << " fill " << str(fill);
        calls.push_back(s.str());
    }
    void drawEllipse(const ui::EdgesF& box, const ui::Pen& pen, ui::Color fill) override
    {
        std::ostringstream s;
        s << "ellipse " << str(box) << str(pen) << " fill " << str(fill);
        calls.push_back(s.str());
    }
    void drawText(const Rect& box, const ui::Font& font, ui::Color c, bool greyed,
        std::string_view text, ui::TextAlign) override
    {
        std::ostringstream s;
        s << "text " << str(box) << ' ' << font.name << ' ' << font.height
          << (font.bold ? " bold" : "") << ' ' << str(c) << (greyed ? " greyed" : "") << " \""
          << text << '"';
        calls.push_back(s.str());
    }
    void pushClip(const Rect& r) override { calls.push_back("clip " + str(r)); }
    void popClip() override { calls.push_back("unclip"); }
};

using Calls = std::vector<std::string>;

// A shape on a container, as a grid's cells are.
// A parent does not own its children; the shapes are kept here, and go
// before their parent.
struct Cells {
    ui::Control parent { nullptr };
    std::vector<std::unique_ptr<ui::Shape>> shapes;
    ui::Shape& add(const Rect& bounds, ui::Color brush)
    {
        ui::Shape& s = *shapes.emplace_back(std::make_unique<ui::Shape>(&parent));
        s.setBounds(bounds);
        s.setBrushColor(brush);
        return s;
    }
};

// At the layout's size a cell is its outline of one pixel around its fill;
// a painter that cannot be snapped to its device gets the same, in its own
// pixels, at any zoom.
TEST(CellDrawing, OnePixelOutlineAtTheLayoutsSize)
{
    Cells cells;
    const ui::Shape& cell = cells.add({ 30, 45, 15, 15 }, ui::clRed);
    {
        RecordingPainter p;
        ui::drawShape(p, cell, Zoom(kRange));
        EXPECT_EQ(p.calls, (Calls { "fill 30,45 15x15 0/0/0", "fill 31,46 13x13 255/0/0" }));
    }
    {
        RecordingPainter p(std::nullopt);
        ui::drawShape(p, cell, Zoom(kRange, 30));
        EXPECT_EQ(p.calls, (Calls { "fill 60,90 30x30 0/0/0", "fill 61,91 28x28 255/0/0" }));
    }
    // Too small to hold a fill: the outline alone.
    RecordingPainter p;
    ui::drawShape(p, cells.add({ 0, 0, 2, 2 }, ui::clRed), Zoom(kRange));
    EXPECT_EQ(p.calls, (Calls { "fill 0,0 2x2 0/0/0" }));
}

// Zoomed, the outline widens with the zoom, in device pixels; an odd line
// puts its extra pixel right and below.
TEST(CellDrawing, ZoomedOutlineInDevicePixels)
{
    Cells cells;
    const ui::Shape& cell = cells.add({ 30, 45, 15, 15 }, ui::clBtnFace);
    RecordingPainter p;
    ui::drawShape(p, cell, Zoom(kRange, 22)); // a line of round(2 * 22 / 15) = 3
    EXPECT_EQ(
        p.calls, (Calls { "device fill 44,66 22x22 0/0/0", "device fill 45,67 19x19 system2" }));

    // On a desktop scaled by 1.5 the line is round(2 * 1.5) = 3 device pixels,
    // the edges rounded on their own.
    RecordingPainter scaled(ui::DeviceScale { 1.5, 1.5, 0, 0 });
    ui::drawShape(scaled, cells.add({ 31, 31, 15, 15 }, ui::clRed), Zoom(kRange));
    EXPECT_EQ(scaled.calls,
        (Calls { "device fill 47,47 22x22 0/0/0", "device fill 48,48 19x19 255/0/0" }));
}

// Where the zoom or the device's scale does not divide evenly, neighbouring
// cells still share their edges and every line between them is equally wide:
// every cell's fill is as far from the next as from the one before.
TEST(CellDrawing, NeighboursKeepEqualLinesWhereRoundingMatters)
{
    struct Case {
        int cell;
        double scale;
    };
    for (const Case c : { Case { 13, 1 }, Case { 22, 1 }, Case { 13, 1.5 }, Case { 15, 1.25 } }) {
        SCOPED_TRACE(testing::Message() << c.cell << " pixels a cell at " << c.scale);
        Cells cells;
        RecordingPainter p(ui::DeviceScale { c.scale, c.scale, 0, 0 });
        const Zoom zoom(kRange, c.cell);
        for (int i = 0; i < 12; ++i)
            ui::drawShape(p, cells.add({ 2 + 15 * i, 2 + 15 * i, 15, 15 }, ui::clRed), zoom);
        ASSERT_EQ(p.filled.size(), 24u);
        std::vector<int> lines, sides;
        for (std::size_t i = 0; i + 1 < 12; ++i) {
            const Rect& outer = p.filled[2 * i];
            const Rect& next = p.filled[2 * i + 2];
            const Rect& fill = p.filled[2 * i + 1];
            const Rect& nextFill = p.filled[2 * i + 3];
            EXPECT_EQ(outer.left + outer.width, next.left) << "cell " << i;
            EXPECT_EQ(outer.top + outer.height, next.top) << "cell " << i;
            lines.push_back(nextFill.left - (fill.left + fill.width));
            lines.push_back(nextFill.top - (fill.top + fill.height));
        }
        for (int line : lines)
            EXPECT_EQ(line, lines.front());
        EXPECT_EQ(lines.front(), ui::cellLine(zoom, c.scale));
    }
}

// On a buffer the desktop scales down onto its output, each output pixel
// showing the nearest device pixel (a buffer at 2 on an output at 1.25 or
// 1.75), the output shows every cell and every line of a row equally wide
// and the lines as wide as the output's scale makes them, at each cell size
// whose pitch covers whole output pixels, whatever the grid's offset.
TEST(CellDrawing, EqualOnTheOutputOfABufferScaledDown)
{
    struct Case {
        double outputScale;
        int cell;
        int offset;
    };
    for (const Case c : { Case { 1.25, 16, 0 }, Case { 1.25, 20, 3 }, Case { 1.75, 16, 1 },
             Case { 1.75, 20, 5 }, Case { 1.75, 28, 2 } }) {
        SCOPED_TRACE(testing::Message() << c.cell << " pixels a cell at " << c.outputScale);
        const double e = c.outputScale / 2;
        Cells cells;
        RecordingPainter p(ui::DeviceScale { 2, 2, 2.0 * c.offset, 0, e });
        const Zoom zoom(kRange, c.cell);
        for (int i = 0; i < 10; ++i)
            ui::drawShape(p, cells.add({ 15 * i, 0, 15, 15 }, ui::clRed), zoom);
        // What the output shows along the row: the fill, or not.
        auto isFill = [&](int device) {
            for (std::size_t i = 1; i < p.filled.size(); i += 2)
                if (device >= p.filled[i].left && device < p.filled[i].left + p.filled[i].width)
                    return true;
            return false;
        };
        const int end = int((2 * (c.offset + 10 * c.cell)) * e);
        std::vector<int> fills, lines;
        int run = 0;
        bool fill = false;
        for (int o = int(2 * c.offset * e); o <= end; ++o) {
            const bool f = o < end && isFill(int(std::floor((o + 0.5) / e)));
            if (o > int(2 * c.offset * e) && f != fill) {
                (fill ? fills : lines).push_back(run);
                run = 0;
            }
            fill = f;
            ++run;
        }
        ASSERT_GE(fills.size(), 9u);
        ASSERT_GE(lines.size(), 9u);
        // The first line is the outer cell's half; the rest lie between two.
        for (std::size_t i = 0; i < fills.size(); ++i)
            EXPECT_EQ(fills[i], fills.front()) << "cell " << i;
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], lines[1]) << "line " << i;
        EXPECT_EQ(lines[1], ui::cellLine(zoom, c.outputScale));
        EXPECT_EQ(fills.front() + lines[1], int(c.cell * c.outputScale));
    }
}

// A label's caption in its zoomed box and font, clipped a little beyond its
// box for ink that overhangs; greyed only when disabled itself.
TEST(LabelDrawing, CaptionInItsBoxAtTheZoom)
{
    ui::Control parent(nullptr);
    ui::Label label(&parent);
    label.setBounds({ 15, 30, 30, 15 });
    ui::Font font;
    font.name = "Arial";
    font.height = 15;
    font.bold = true;
    font.color = ui::clNavy;
    label.setFont(font);
    {
        RecordingPainter p;
        ui::drawLabel(p, label, Zoom(kRange));
        EXPECT_TRUE(p.calls.empty()) << "no caption, nothing drawn";
    }
    label.setCaption("A&b");
    RecordingPainter p;
    ui::drawLabel(p, label, Zoom(kRange, 22));
    EXPECT_EQ(p.calls,
        (Calls { "clip 20,42 48x26", "text 22,44 44x22 Arial 22 bold 0/0/128 \"A&b\"", "unclip" }));

    label.setEnabled(false);
    RecordingPainter greyed;
    ui::drawLabel(greyed, label, Zoom(kRange, 13));
    EXPECT_EQ(greyed.calls,
        (Calls { "clip 11,24 30x17", "text 13,26 26x13 Arial 13 bold 0/0/128 greyed \"A&b\"",
            "unclip" }));
}

// A glyph's coordinates are its 25-unit grid, scaled onto its box with a
// line one unit wide.
TEST(GlyphDrawing, GridScaledOntoItsBox)
{
    {
        RecordingPainter p;
        ui::drawGlyph(p, ui::Glyph::SaveDisk, { 0, 0, 25, 25 });
        EXPECT_EQ(p.calls,
            (Calls {
                "polygon 2.5,2.5 19.5,2.5 22.5,5.5 22.5,22.5 2.5,22.5 pen 16/24/56 1 fill "
                "40/70/150",
                "rect 6.5,2.5-17.5,9.5 pen 16/24/56 1 fill 200/204/210",
                "rect 13.5,3.5-15.5,8.5 pen 16/24/56 1 fill 40/70/150",
                "rect 5.5,13.5-19.5,22.5 pen 16/24/56 1 fill 255/255/255",
                "line 7.5,16.5 17.5,16.5 pen 120/120/140 1",
                "line 7.5,19.5 17.5,19.5 pen 120/120/140 1",
            }));
    }
    RecordingPainter p;
    ui::drawGlyph(p, ui::Glyph::Close, { 10, 20, 60, 70 });
    ASSERT_EQ(p.calls.size(), 4u);
    EXPECT_EQ(p.calls[0], "rect 17,25-41,65 pen 64/48/16 2 fill 150/150/150");
    EXPECT_EQ(p.calls[2], "ellipse 25.8,46.2-29.4,49.8 pen 64/48/16 2 fill 64/48/16");

    RecordingPainter none;
    ui::drawGlyph(none, ui::Glyph::None, { 0, 0, 25, 25 });
    EXPECT_TRUE(none.calls.empty());
}

} // namespace

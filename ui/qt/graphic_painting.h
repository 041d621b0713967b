#pragma once

#include "ui/color.h"
#include "ui/font.h"
#include "ui/painter.h"
#include "ui/qt/zoom.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <optional>

namespace ui::qt {

// ui's painter on a QPainter, for what the graphic children of one container
// share while it repaints (the painter, the window's zoom, the colours and
// fonts resolved so far, the device pixels) and for the glyphs.
class GraphicPainting final : public ui::Painter {
public:
    explicit GraphicPainting(QPainter& painter, Zoom zoom = Zoom());
    ~GraphicPainting() override { leaveDevicePixels(); }

    QPainter& painter() { return painter_; }
    const QColor& color(ui::Color c);

    Zoom zoom() const { return zoom_; }
    // Whether the painter maps logical units to device pixels by a plain
    // scale and shift, as on every screen; only then can edges be snapped.
    bool snapsToDevicePixels() const { return deviceScale().has_value(); }
    const QTransform& deviceTransform() const { return transform_; }
    // Paints in device pixels from now on, until leaveDevicePixels().
    void enterDevicePixels();
    void leaveDevicePixels()
    {
        if (inDevice_)
            restoreLogicalPixels();
    }

    void fillRect(const ui::Rect& r, ui::Color color) override;
    void drawLine(ui::PointF from, ui::PointF to, const ui::Pen& pen) override;
    void drawRect(const ui::EdgesF& r, const ui::Pen& pen, std::optional<ui::Color> fill) override;
    void drawPolygon(
        std::span<const ui::PointF> points, const ui::Pen& pen, ui::Color fill) override;
    void drawEllipse(const ui::EdgesF& box, const ui::Pen& pen, ui::Color fill) override;
    void drawText(const ui::Rect& box, const ui::Font& font, ui::Color color, bool greyed,
        std::string_view text, ui::TextAlign align) override;
    void pushClip(const ui::Rect& r) override;
    void popClip() override;
    void fillDeviceRect(const ui::Rect& device, ui::Color color) override;

private:
    // The font as Qt draws it, kept while the same one is asked for again.
    const QFont& font(const ui::Font& f);
    void restoreLogicalPixels();
    class PenUnits;

    // Resolving a symbolic colour reads the palette; a grid's repaint asks
    // for the same few colours thousands of times.
    struct CachedColor {
        bool used = false;
        ui::Color key;
        QColor value;
    };
    static constexpr int kCachedColors = 4;

    QPainter& painter_;
    const Zoom zoom_;
    const QPalette palette_;
    const QTransform transform_;
    bool inDevice_ = false;
    CachedColor colors_[kCachedColors];
    int nextColor_ = 0;
    std::optional<ui::Font> lastFont_;
    QFont font_;
};

} // namespace ui::qt

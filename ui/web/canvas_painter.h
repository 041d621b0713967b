#pragma once

#include "ui/painter.h"

namespace ui::web {

// The painter on one canvas of the page: page pixels, drawn at the canvas's
// device pixels so that lines stay crisp at any devicePixelRatio.
class CanvasPainter : public ui::Painter {
public:
    CanvasPainter(int canvas, const ui::DeviceScale& device);
    ~CanvasPainter() override;
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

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
    int canvas_;
};

} // namespace ui::web

#pragma once

#include "ui/painter.h"

#include <windows.h>

namespace ui::win32 {

// ui's painter on a GDI device context, in its logical pixels, which are the
// device's. Coordinates between pixels are rounded to the nearest; GDI draws
// no smooth edges, so a smooth picture is drawn large and averaged down.
// Puts back the pen and brush it found when it goes.
class GdiPainter final : public ui::Painter {
public:
    explicit GdiPainter(HDC dc);
    ~GdiPainter() override;
    GdiPainter(const GdiPainter&) = delete;
    GdiPainter& operator=(const GdiPainter&) = delete;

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

private:
    void usePen(const ui::Pen& pen);
    void useBrush(std::optional<ui::Color> fill);

    HDC dc_;
    HGDIOBJ oldPen_ = nullptr;
    HGDIOBJ oldBrush_ = nullptr;
    // The pen made for the last outline, kept while the next wants the same.
    HPEN pen_ = nullptr;
    COLORREF penColour_ = 0;
    int penWidth_ = 0;
};

} // namespace ui::win32

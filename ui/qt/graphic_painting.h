#pragma once

#include "ui/color.h"
#include "ui/font.h"
#include "ui/qt/zoom.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <optional>

namespace ui::qt {

// What the graphic children of one container share while it repaints: the
// painter, the window's zoom, the colours and fonts resolved so far, and the
// device pixels.
class GraphicPainting {
public:
    GraphicPainting(QPainter& painter, Zoom zoom);
    ~GraphicPainting() { leaveDevicePixels(); }

    QPainter& painter() { return painter_; }
    const QPalette& palette() const { return palette_; }
    const QColor& color(ui::Color c);
    // The font at the window's zoom.
    const QFont& font(const ui::Font& f);

    Zoom zoom() const { return zoom_; }
    // A control's bounds in the container's widget pixels.
    QRect toPixels(const ui::Rect& layout) const { return ui::qt::toPixels(zoom_, layout); }

    // Whether the painter maps logical units to device pixels by a plain
    // scale and shift, as on every screen; only then can edges be snapped.
    bool snapsToDevicePixels() const { return snapped_; }
    const QTransform& deviceTransform() const { return device_; }
    // A logical rectangle in device pixels, each edge rounded on its own, so
    // that neighbours share their edges exactly at any scale.
    QRect toDevicePixels(const QRect& logical) const;
    // Paints in device pixels from now on, until leaveDevicePixels().
    void enterDevicePixels();
    void leaveDevicePixels();

private:
    // Resolving a symbolic colour reads the palette; a board repaint asks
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
    const QTransform device_;
    const bool snapped_;
    bool inDevice_ = false;
    CachedColor colors_[kCachedColors];
    int nextColor_ = 0;
    std::optional<ui::Font> lastFont_;
    QFont font_;
};

} // namespace ui::qt

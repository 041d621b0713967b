#pragma once

#include "ui/qt/zoom.h"

#include <QRect>
#include <QRegion>
#include <vector>

class QPainter;

namespace ui {
class Control;
} // namespace ui

namespace ui::qt {

class GraphicPainting;

// How the back end shows one kind of graphic control (a control painted by
// its container). A new kind is one entry in graphic_kind.cpp.
struct GraphicKind {
    // How far its paint may reach beyond its bounds.
    int overhang = 0;
    // Whether a disabled one looks different from an enabled one.
    bool greysOut = false;
    void (*paint)(GraphicPainting& painting, const ui::Control& control) = nullptr;
};

// The kind of a graphic control; one the back end does not know paints
// nothing.
const GraphicKind& graphicKindOf(const ui::Control& control);

// The area a graphic child paints, in its container's widget pixels.
QRect paintedRect(const ui::Control& child);
QRect paintedRect(const ui::Control& child, Zoom zoom);

// Paints a container's visible graphic children that meet a region, in the
// order they were made, so later ones lie above. The areas they paint are
// kept in one array until a child comes, goes, moves, shows or hides, or the
// window's zoom changes: a repaint of a cell or two then reads that array
// instead of thousands of controls scattered through memory.
class GraphicChildIndex {
public:
    void paint(QPainter& painter, const ui::Control& container, const QRegion& region);

private:
    struct Entry {
        QRect painted;
        const ui::Control* child;
        const GraphicKind* kind;
    };
    std::vector<Entry> entries_;
    const ui::Control* container_ = nullptr;
    unsigned revision_ = 0;
    Zoom zoom_;
};

} // namespace ui::qt

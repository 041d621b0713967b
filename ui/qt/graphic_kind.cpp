/*
 * Chooses how a graphic control is painted and repaints those of a container that meet a dirty
 * region. A control's kind selects a constant entry with its overhang and paint function.
 * GraphicChildIndex caches these with each child's pixel area, then filters the cache against the
 * region on every paint.
 */
#include "ui/qt/graphic_kind.h"

#include "ui/control.h"
#include "ui/graphic_drawing.h"
#include "ui/qt/graphic_painting.h"
#include "ui/qt/style.h"
#include "ui/shape.h"

namespace ui::qt {

namespace {

// The drawing is ui's; the painter is ours.
void paintShape(GraphicPainting& painting, const ui::Control& shape)
{
    // The cast holds because only ControlKind::Shape leads to this function.
    ui::drawShape(painting, static_cast<const ui::Shape&>(shape), painting.zoom());
}

void paintLabel(GraphicPainting& painting, const ui::Control& label)
{
    ui::drawLabel(painting, label, painting.zoom());
}

static_assert(kLabelOverhang == ui::kLabelOverhang, "a static text reaches as far as a label");

const GraphicKind kShape { 0, false, paintShape };
// A label's ink may overhang its bounds.
const GraphicKind kLabel { ui::kLabelOverhang, true, paintLabel };
// Its null paint function keeps such controls out of the index.
const GraphicKind kUnknown {};

} // namespace

const GraphicKind& graphicKindOf(const ui::Control& control)
{
    switch (control.kind()) {
    case ControlKind::Shape:
        return kShape;
    case ControlKind::Label:
        return kLabel;
    default:
        return kUnknown;
    }
}

QRect paintedRect(const ui::Control& child)
{
    return paintedRect(child, zoomOf(child));
}

QRect paintedRect(const ui::Control& child, Zoom zoom)
{
    // Ink overhangs by whole pixels at any zoom.
    const int m = graphicKindOf(child).overhang;
    // With an overhang of 2, a 20 by 8 area at (10, 10) becomes 24 by 12 at (8, 8).
    return toPixels(zoom, child.bounds()).adjusted(-m, -m, m, m);
}

void GraphicChildIndex::paint(
    QPainter& painter, const ui::Control& container, const QRegion& region)
{
    const Zoom zoom = zoomOf(container);
    // Entries hold bare pointers to children, so the revision must have changed before a paint
    // that follows a child's removal. An empty list is rebuilt each time.
    if (container_ != &container || revision_ != container.childrenRevision() || !(zoom_ == zoom)
        || entries_.empty()) {
        entries_.clear();
        for (const ui::Control* child : container.children()) {
            if (!child->isGraphic() || !child->visible())
                continue;
            const GraphicKind& kind = graphicKindOf(*child);
            if (!kind.paint)
                continue;
            entries_.push_back({ paintedRect(*child, zoom), child, &kind });
        }
        container_ = &container;
        revision_ = container.childrenRevision();
        zoom_ = zoom;
    }
    // Plain comparisons, inline: this runs over every entry of the grid.
    const QRect bounds = region.boundingRect();
    const int left = bounds.left(), right = bounds.right();
    const int top = bounds.top(), bottom = bounds.bottom();
    // Shared by all entries, so that colours and fonts resolved for one child serve the next.
    GraphicPainting painting(painter, zoom);
    for (const Entry& e : entries_) {
        const QRect& r = e.painted;
        // QRect's right and bottom are inclusive: if the region ends at x = 14, an area starting
        // at 14 is kept and one at 15 is skipped.
        if (r.left() > right || r.right() < left || r.top() > bottom || r.bottom() < top)
            continue;
        // The bounding box of a scattered region also covers its gaps, so the region itself
        // decides.
        if (region.intersects(r))
            e.kind->paint(painting, *e.child);
    }
}

} // namespace ui::qt

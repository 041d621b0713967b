#include "ui/qt/cell_grid_view.h"

#include "ui/control.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/graphic_kind.h"
#include "ui/qt/graphic_painting.h"
#include "ui/qt/keys.h"
#include "ui/qt/shape_painting.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace ui::qt {

namespace {

// A ring `width` wide along the inside of `r`.
void fillRing(QPainter& p, const QRect& r, int width, const QColor& colour)
{
    const int w = std::min({ width, r.width() / 2, r.height() / 2 });
    if (w <= 0)
        return;
    p.fillRect(r.left(), r.top(), r.width(), w, colour);
    p.fillRect(r.left(), r.bottom() - w + 1, r.width(), w, colour);
    p.fillRect(r.left(), r.top() + w, w, r.height() - 2 * w, colour);
    p.fillRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w, colour);
}

} // namespace

CellGridView::CellGridView(ui::CellGrid& grid, QWidget& container)
    : grid_(grid)
    , container_(container)
{
    grid_.setObserver(this);
    // Tab reaches it; a mouse press does not, so that a user who uses the
    // mouse never sees the cursor.
    container_.setFocusPolicy(Qt::TabFocus);
}

CellGridView::~CellGridView()
{
    grid_.setObserver(nullptr);
}

bool CellGridView::keyPressed(const QKeyEvent& event)
{
    ui::Control& container = grid_.container();
    const ui::KeyAction action
        = ui::keyAction(ui::rootOf(container), &container, keyPressOf(event));
    switch (action.kind) {
    case ui::KeyAction::Kind::GridStep:
        grid_.step(action.step);
        return true;
    case ui::KeyAction::Kind::PressCell:
        grid_.pressCursor();
        return true;
    default:
        return false;
    }
}

void CellGridView::focusChanged()
{
    repaintCell(grid_.cursor());
    if (!container_.hasFocus())
        return;
    // After Qt's own word that the container has the focus, so that the
    // cell's comes last.
    QMetaObject::invokeMethod(
        &container_,
        [this] {
            if (container_.hasFocus())
                accessibleCursorFocus(container_, grid_);
        },
        Qt::QueuedConnection);
}

void CellGridView::cursorMoved(int from, int to)
{
    if (!container_.hasFocus())
        return;
    repaintCell(from);
    repaintCell(to);
    if (FormPeer* form = formPeerOf(ui::rootOf(grid_.container())))
        form->showInView(container_, paintedRect(grid_.cell(to)));
    accessibleCursorFocus(container_, grid_);
}

void CellGridView::repaintCell(int index) const
{
    container_.update(paintedRect(grid_.cell(index)));
}

void CellGridView::paintCursor(QPainter& p, const QRegion& region) const
{
    if (!container_.hasFocus() || grid_.count() == 0)
        return;
    const ui::Control& cell = grid_.cell(grid_.cursor());
    const QRect bounds = paintedRect(cell);
    if (!cell.visible() || !region.intersects(bounds))
        return;
    GraphicPainting painting(p, zoomOf(cell));
    QRect fill;
    int width = 1;
    if (painting.snapsToDevicePixels()) {
        painting.enterDevicePixels();
        fill = shapeFill(painting, bounds);
        // As wide as the cell's outline grows with the scale and the zoom.
        width = std::max(1, qRound(painting.zoom().factor() * painting.deviceTransform().m11()));
    } else {
        fill = bounds.adjusted(1, 1, -1, -1);
    }
    // White outside, black inside: one of the two stands out on every
    // colour a cell can have, light or dark.
    fillRing(p, fill, width, Qt::white);
    fillRing(p, fill.adjusted(width, width, -width, -width), width, Qt::black);
}

} // namespace ui::qt

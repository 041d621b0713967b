#include "ui/qt/widgets.h"

#include "ui/form.h"
#include "ui/input.h"
#include "ui/qt/cell_grid_view.h"
#include "ui/qt/graphic_kind.h"
#include "ui/qt/style.h"
#include "ui/qt/zoom.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <optional>

namespace ui::qt {

namespace {

// Where a group box's caption starts, from its left edge.
constexpr int kCaptionLeft = 8;

std::optional<ui::MouseButton> toMouseButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return ui::MouseButton::Left;
    case Qt::RightButton:
        return ui::MouseButton::Right;
    case Qt::MiddleButton:
        return ui::MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

ui::ShiftState toShiftState(Qt::KeyboardModifiers m)
{
    unsigned s = ui::ShiftNone;
    if (m & Qt::ShiftModifier)
        s |= ui::ShiftShift;
    if (m & Qt::ControlModifier)
        s |= ui::ShiftCtrl;
    if (m & Qt::AltModifier)
        s |= ui::ShiftAlt;
    return ui::ShiftState(s);
}

} // namespace

void drawCaption(QPainter& p, const QRect& box, const QRect& clip, const QFont& font,
    const QColor& colour, const QString& caption)
{
    const QPoint offset = captionOffset(font, withoutMnemonic(caption), box.size());
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box.translated(offset),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip, caption);
    p.restore();
}

QRect CaptionLabel::box() const
{
    return rect().adjusted(kLabelOverhang, kLabelOverhang, -kLabelOverhang, -kLabelOverhang);
}

void CaptionLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (ownFace_)
        p.fillRect(box(), palette().window());
    // The text is already free of access-key marks.
    QString caption = text();
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    drawCaption(p, box(), rect(), font(), palette().color(foregroundRole()), caption);
}

ContainerWidget::ContainerWidget(ui::Control& control, Frame frame, QWidget* parent)
    : QWidget(parent)
    , control_(&control)
    , frame_(frame)
{
    // Every pixel is painted here; nothing beneath needs repainting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A press that this box does not take (it is disabled) goes nowhere.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
}

ContainerWidget::~ContainerWidget() = default;

void ContainerWidget::detach()
{
    cellGrid_.reset();
    control_ = nullptr;
}

void ContainerWidget::showCellGrid()
{
    if (control_ && control_->cellGrid())
        cellGrid_ = std::make_unique<CellGridView>(*control_->cellGrid(), *this);
}

void ContainerWidget::setPaletteQuietly(const QPalette& palette)
{
    quiet_ = true;
    setPalette(palette);
    quiet_ = false;
}

void ContainerWidget::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Nothing here is drawn differently when disabled.
        return;
    case QEvent::PaletteChange:
        if (quiet_)
            return;
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void ContainerWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRegion& region = event->region();
    const QColor background
        = control_ ? resolveColor(control_->color()) : palette().window().color();
    for (const QRect& r : region)
        p.fillRect(r, background);
    if (!control_)
        return;
    // A cell or two of a grid lie well inside the frame: its caption need
    // not be laid out again for pixels it would not touch.
    if (frameMeets(region))
        paintFrame(p);
    graphics_.paint(p, *control_, region);
    if (cellGrid_)
        cellGrid_->paintCursor(p, region);
}

bool ContainerWidget::frameMeets(const QRegion& region)
{
    const QRect bounds = region.boundingRect();
    const int w = width();
    const int h = height();
    switch (frame_) {
    case Frame::None:
        return false;
    case Frame::RaisedBevel:
        return !QRect(1, 1, w - 2, h - 2).contains(bounds);
    case Frame::GroupBox:
        if (const ui::Font font = zoomOf(*control_).font(control_->font());
            !captionFont_ || !(*captionFont_ == font)) {
            captionFont_ = font;
            captionHeight_ = QFontMetrics(toQFont(font)).height();
        }
        // The frame's lines run two pixels deep along the sides and the
        // bottom; its top line and the caption lie above the caption's
        // height.
        return !QRect(
            QPoint(2, std::max(captionHeight_, captionHeight_ / 2 + 2)), QPoint(w - 3, h - 3))
                    .contains(bounds);
    }
    return true;
}

void ContainerWidget::paintFrame(QPainter& p)
{
    const QPalette& pal = palette();
    const QColor light = pal.color(QPalette::Active, QPalette::Light);
    const QColor dark = pal.color(QPalette::Active, QPalette::Dark);
    const int w = width();
    const int h = height();
    switch (frame_) {
    case Frame::None:
        break;
    case Frame::RaisedBevel:
        p.fillRect(0, 0, w, 1, light);
        p.fillRect(0, 0, 1, h, light);
        p.fillRect(0, h - 1, w, 1, dark);
        p.fillRect(w - 1, 0, 1, h, dark);
        break;
    case Frame::GroupBox: {
        // An etched frame whose top line runs through the middle of the
        // caption, as classic desktops draw a group box.
        const Zoom zoom = zoomOf(*control_);
        const QFont font = toQFont(zoom.font(control_->font()));
        const QFontMetrics fm(font);
        const int captionLeft = zoom.toPixels(kCaptionLeft);
        const int y = fm.height() / 2;
        p.setPen(dark);
        p.drawRect(0, y, w - 2, h - y - 2);
        p.setPen(light);
        p.drawLine(1, y + 1, w - 3, y + 1);
        p.drawLine(1, y + 1, 1, h - 3);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, y, w - 1, h - 1);
        const QString caption = toQString(control_->caption());
        if (caption.isEmpty())
            break;
        const int textWidth = fm.horizontalAdvance(QString(caption).remove(QLatin1Char('&')));
        p.fillRect(captionLeft - 2, 0, textWidth + 4, fm.height(), resolveColor(control_->color()));
        p.setFont(font);
        p.setPen(resolveColor(control_->font().color));
        p.drawText(QRect(captionLeft, 0, w - captionLeft, fm.height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
        break;
    }
    }
}

void ContainerWidget::mousePressEvent(QMouseEvent* event)
{
    const std::optional<ui::MouseButton> button = toMouseButton(event->button());
    if (!control_ || !button) {
        event->ignore();
        return;
    }
    event->accept();
    // The control takes the press at the layout's point of the pixel under
    // the pointer (floored: on a scaled desktop it may lie between two).
    const QPointF at = event->position();
    const QPoint pos = toLayout(zoomOf(*control_), QPoint(qFloor(at.x()), qFloor(at.y())));
    pressedAt_ = pos;
    ui::sendMouseDown(*control_, *button, toShiftState(event->modifiers()), pos.x(), pos.y());
    pressedAt_.reset();
    updateDeferred();
}

void ContainerWidget::updateDeferred()
{
    if (deferred_.isEmpty())
        return;
    update(deferred_);
    deferred_ = QRegion();
}

bool ContainerWidget::takePressed(const ui::Control& child)
{
    if (!pressedAt_ || !child.bounds().contains(pressedAt_->x(), pressedAt_->y()))
        return false;
    pressedAt_.reset();
    return true;
}

void ContainerWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick pair is a press like any other.
    mousePressEvent(event);
}

void ContainerWidget::keyPressEvent(QKeyEvent* event)
{
    if (cellGrid_ && cellGrid_->keyPressed(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Qt's own handling repaints the whole widget: the cursor's cell is all
// that shows the focus.
void ContainerWidget::focusInEvent(QFocusEvent*)
{
    if (cellGrid_)
        cellGrid_->focusChanged();
}

void ContainerWidget::focusOutEvent(QFocusEvent*)
{
    if (cellGrid_)
        cellGrid_->focusChanged();
}

FormWindow::FormWindow(ui::Form& form)
    : form_(&form)
{
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // Closing is never refused; the form decides what follows.
    event->accept();
    if (form_ && !form_->isClosed())
        form_->close();
}

} // namespace ui::qt

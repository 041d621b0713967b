#include "ui/qt/widgets.h"

#include "ui/form.h"
#include "ui/input.h"
#include "ui/label.h"
#include "ui/qt/style.h"
#include "ui/shape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace ui::qt {

namespace {

// Where a group box's caption starts, from its left edge.
constexpr int kCaptionLeft = 8;

QRect toQRect(const ui::Rect& r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

// Resolving a symbolic colour reads the palette; a board repaint asks for
// the same few colours thousands of times.
class ColorCache {
public:
    const QColor& operator()(ui::Color c)
    {
        for (Entry& e : entries_)
            if (e.used && e.key == c)
                return e.value;
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % kSize;
        e = { true, c, resolveColor(c) };
        return e.value;
    }

private:
    struct Entry {
        bool used = false;
        ui::Color key;
        QColor value;
    };
    static constexpr int kSize = 4;
    Entry entries_[kSize];
    int next_ = 0;
};

// Draws shapes in whole device pixels. Each edge is the logical edge rounded
// to the device's pixels, so that neighbouring cells share their edges
// exactly at any scale. Two neighbouring outlines make one line, which is
// the same whole number of device pixels wide everywhere (at 1.5 the
// outline is one pixel on the left and two on the right), so that no grid
// line comes out thicker than the next. At a scale of 1 this is plain pixel
// painting.
class ShapePainter {
public:
    explicit ShapePainter(QPainter& p)
        : p_(p)
        , device_(p.deviceTransform())
        // Anything but a plain scale and shift (never the case on a
        // screen) is drawn in logical units.
        , snapped_(device_.type() <= QTransform::TxScale)
        , lineX_(std::max(2, qRound(2 * device_.m11())))
        , lineY_(std::max(2, qRound(2 * device_.m22())))
    {
    }
    ~ShapePainter() { leave(); }

    void paint(const ui::Shape& shape, ColorCache& colors)
    {
        const QRect r = toQRect(shape.bounds());
        if (!snapped_) {
            p_.fillRect(r, colors(shape.penColor()));
            if (r.width() > 2 && r.height() > 2)
                p_.fillRect(r.adjusted(1, 1, -1, -1), colors(shape.brushColor()));
            return;
        }
        enter();
        const int left = qRound(device_.map(QPointF(r.left(), 0)).x());
        const int right = qRound(device_.map(QPointF(r.left() + r.width(), 0)).x());
        const int top = qRound(device_.map(QPointF(0, r.top())).y());
        const int bottom = qRound(device_.map(QPointF(0, r.top() + r.height())).y());
        const QRect cell(QPoint(left, top), QPoint(right - 1, bottom - 1));
        // The outline in the pen colour around the brush colour.
        p_.fillRect(cell, colors(shape.penColor()));
        const QRect fill
            = cell.adjusted(lineX_ / 2, lineY_ / 2, -(lineX_ - lineX_ / 2), -(lineY_ - lineY_ / 2));
        if (fill.width() > 0 && fill.height() > 0)
            p_.fillRect(fill, colors(shape.brushColor()));
    }

    // Back to logical units, for whatever is painted next.
    void leave()
    {
        if (!inDevice_)
            return;
        p_.restore();
        inDevice_ = false;
    }

private:
    void enter()
    {
        if (inDevice_)
            return;
        p_.save();
        // The world transform that makes the whole transform the identity.
        p_.setWorldTransform(device_.inverted() * p_.worldTransform());
        inDevice_ = true;
    }

    QPainter& p_;
    const QTransform device_;
    const bool snapped_;
    // The width of the line between two cells, across and down.
    const int lineX_;
    const int lineY_;
    bool inDevice_ = false;
};

void paintLabel(QPainter& p, const ui::Label& label, const QPalette& palette,
    std::optional<ui::Font>& lastFont, QFont& font)
{
    if (label.caption().empty())
        return;
    if (!lastFont || !(*lastFont == label.font())) {
        font = toQFont(label.font());
        lastFont = label.font();
    }
    // A label greys out only when it is disabled itself, not for its
    // container's sake.
    const QColor colour = label.enabled() ? resolveColor(label.font().color)
                                          : palette.color(QPalette::Disabled, QPalette::WindowText);
    const QRect box = toQRect(label.bounds());
    drawCaption(p, box,
        box.adjusted(-kLabelOverhang, -kLabelOverhang, kLabelOverhang, kLabelOverhang), font,
        colour, toQString(label.caption()));
}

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

QRect paintedRect(const ui::Control& child)
{
    const QRect r = toQRect(child.bounds());
    if (dynamic_cast<const ui::Label*>(&child))
        return r.adjusted(-kLabelOverhang, -kLabelOverhang, kLabelOverhang, kLabelOverhang);
    return r;
}

void paintGraphicChildren(QPainter& painter, const ui::Control& container, const QRegion& region)
{
    ColorCache colors;
    std::optional<ui::Font> lastFont;
    QFont font;
    const QPalette palette = QApplication::palette();
    ShapePainter shapes(painter);
    for (const ui::Control* child : container.children()) {
        if (!child->isGraphic() || !child->visible())
            continue;
        if (!region.intersects(paintedRect(*child)))
            continue;
        if (auto* shape = dynamic_cast<const ui::Shape*>(child)) {
            shapes.paint(*shape, colors);
        } else if (auto* label = dynamic_cast<const ui::Label*>(child)) {
            shapes.leave();
            paintLabel(painter, *label, palette, lastFont, font);
        }
    }
}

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
    paintFrame(p);
    paintGraphicChildren(p, *control_, region);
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
        const QFont font = toQFont(control_->font());
        const QFontMetrics fm(font);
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
        p.fillRect(
            kCaptionLeft - 2, 0, textWidth + 4, fm.height(), resolveColor(control_->color()));
        p.setFont(font);
        p.setPen(resolveColor(control_->font().color));
        p.drawText(QRect(kCaptionLeft, 0, w - kCaptionLeft, fm.height()),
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
    const QPoint pos = event->position().toPoint();
    ui::sendMouseDown(*control_, *button, toShiftState(event->modifiers()), pos.x(), pos.y());
}

void ContainerWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick pair is a press like any other.
    mousePressEvent(event);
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

#pragma once

#include "ui/font.h"
#include "ui/qt/graphic_kind.h"

#include <QLabel>
#include <QMainWindow>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <optional>

class QPainter;

namespace ui {
class Control;
class Form;
} // namespace ui

namespace ui::qt {

class CellGridView;

// Draws a caption left and top aligned in its box, moved back inside by the
// pixel that a stand-in font's ink would stick out, and clipped to `clip`
// (the box grown by the overhang its ink may have).
void drawCaption(QPainter& painter, const QRect& box, const QRect& clip, const QFont& font,
    const QColor& colour, const QString& caption);

// A static text: a QLabel that draws its caption as labels do. Its widget
// reaches kLabelOverhang beyond the caption's box all round, as a label's
// ink may, so that ink no offset can bring inside still shows.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The caption's box, from the widget's top-left.
    QRect box() const;
    // Whether it shows its palette's window colour behind the caption,
    // within its box.
    void setOwnFace(bool own) { ownFace_ = own; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ownFace_ = false;
};

// The widget of a form's client area, a panel or a group box: it paints its
// background, its frame and its graphic children, and turns mouse presses
// into presses on the control.
class ContainerWidget : public QWidget {
public:
    enum class Frame { None, RaisedBevel, GroupBox };

    ContainerWidget(ui::Control& control, Frame frame, QWidget* parent);
    ~ContainerWidget() override;

    // The control is going away; from now on this widget shows and sends
    // nothing.
    void detach();
    ui::Control* control() const { return control_; }
    // Makes it a focus stop whose keys move over the control's cell grid.
    void showCellGrid();

    // Sets the palette without repainting: a container looks the same
    // enabled or not, so changing its state must not repaint a whole grid.
    void setPaletteQuietly(const QPalette& palette);

    // Whether the child lies where a press being handled landed, asked the
    // first time it changes; true once per press.
    bool takePressed(const ui::Control& child);
    // Whether a press is being handled and its child has not changed yet.
    bool pressPending() const { return pressedAt_.has_value(); }
    // Gathers a repaint while a press is handled, for after it.
    void deferUpdate(const QRect& rect) { deferred_ += rect; }
    void updateDeferred();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintFrame(QPainter& painter);
    // Whether any pixel of the frame or its caption lies in the region.
    bool frameMeets(const QRegion& region);

    ui::Control* control_;
    std::optional<QPoint> pressedAt_;
    QRegion deferred_;
    Frame frame_;
    bool quiet_ = false;
    std::unique_ptr<CellGridView> cellGrid_;
    GraphicChildIndex graphics_;
    // The caption font's line height, for the font it was measured in.
    std::optional<ui::Font> captionFont_;
    int captionHeight_ = 0;
};

// A form's top-level window. Its close box closes the form.
class FormWindow : public QMainWindow {
public:
    explicit FormWindow(ui::Form& form);
    void detach() { form_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ui::Form* form_;
};

} // namespace ui::qt

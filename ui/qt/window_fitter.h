#pragma once

#include "ui/qt/zoom.h"
#include "ui/zoom_controller.h"

#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;

namespace ui::qt {

class FormPeer;

// Keeps a form's window whole on its screen, with the rules of
// ui::ZoomController: it reports the screen's free area, the frame and what
// the desktop did to the window's size, and shows what the controller
// decides. Fits again when the window goes to another screen or its screen
// changes, and takes the zoom keys (Ctrl+Plus, Ctrl+Minus, Ctrl+0).
class WindowFitter : public QObject, private ui::ZoomedWindow {
public:
    explicit WindowFitter(FormPeer& peer);
    ~WindowFitter() override;

    // Picks the zoom for the window's screen, sizes and places the window.
    void fit();
    // Picks the likely zoom before the controls are made; fit() settles it.
    void chooseZoom();
    // A zoom the program sets: in force and shown; the window keeps its size.
    void setZoom(Zoom zoom);
    // The zoom keys: one cell size up or down, back to the fitted one.
    void zoomIn();
    void zoomOut();
    void zoomToFit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ui::ZoomedWindow
    ui::Size windowSize(Zoom zoom) const override;
    ui::Size currentSize() const override;
    void applyZoom(Zoom zoom) override;
    void resize(ui::Size size) override;
    void placeInside(const ui::Rect& freeArea) override;

    QScreen* screen() const;
    // The screen's area that panels leave free, rounded towards inside.
    static QRect freeArea(QScreen* screen);
    // The window manager's frame, once it has put one round the window.
    QMargins frameMargins() const;
    // The frame as the controller counts it, and reporting it.
    ui::Margins frame() const;
    void reportFrame();
    void reportScreen();
    // Whether the desktop sized the window, from its size now.
    void reportDesktopSize(QSize now);
    void followSizeLater();
    void watchScreen(QScreen* screen);
    // What a fit still to come does; the most asked for wins.
    enum class Refit { None, Place, Zoom };
    void fitLater(Refit what = Refit::Zoom);

    FormPeer& peer_;
    ui::ZoomController controller_;
    // The size the program last gave the window.
    QSize asked_;
    const bool wayland_;
    bool following_ = false;
    Refit pending_ = Refit::None;
    QPointer<QScreen> watched_;
    QMetaObject::Connection available_;
    QMetaObject::Connection geometry_;
    QMetaObject::Connection screenChanged_;
};

} // namespace ui::qt

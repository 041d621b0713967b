#pragma once

#include "ui/qt/zoom.h"

#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;

namespace ui::qt {

class FormPeer;

// Keeps a form's window whole on its screen: at the largest zoom that fits
// the screen's free area, and inside that area. Fits again when the window
// goes to another screen or its screen changes, and takes the zoom keys
// (Ctrl+Plus, Ctrl+Minus, Ctrl+0). Whenever the window is smaller than its
// layout (a tile, a window manager's limit), the layout shrinks to the
// largest zoom that fits, and grows back up to the zoom in force as the
// window does. Nothing of this is kept beyond the run.
class WindowFitter : public QObject {
public:
    explicit WindowFitter(FormPeer& peer);
    ~WindowFitter() override;

    // Picks the zoom for the window's screen, sizes and places the window.
    void fit();
    // Picks the likely zoom before the controls are made; fit() settles it.
    void chooseZoom();
    // The zoom keys: one cell size up or down, back to the fitted one. Up
    // only while the window at the next size still fits the free area, or
    // the tile the compositor gives it.
    void zoomIn();
    void zoomOut();
    void zoomToFit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScreen* screen() const;
    // The screen's area that panels leave free, rounded towards inside.
    static QRect freeArea(QScreen* screen);
    // The window manager's frame, once it has put one round the window.
    QMargins frameMargins() const;
    void showAt(Zoom zoom);
    bool fitsFreeSpace(Zoom zoom) const;
    static bool fitsInto(QSize size, QSize room);
    // Shows the zoom in force, or the largest smaller one that fits the
    // window's size. After a resize, a larger zoom that still fits stays.
    void followSize(bool toZoomInForce);
    void followSizeLater();
    void placeInsideScreen();
    void watchScreen(QScreen* screen);
    // What a fit still to come does; the most asked for wins.
    enum class Refit { None, Place, Zoom };
    void fitLater(Refit what = Refit::Zoom);

    FormPeer& peer_;
    // Fitted to the screen; in force: fitted or chosen with the zoom keys.
    Zoom fitted_;
    Zoom inForce_;
    // The size the program last gave the window.
    QSize asked_;
    const bool wayland_;
    // The compositor sized the window and keeps that size.
    bool sizedByDesktop_ = false;
    bool following_ = false;
    QMargins frame_;
    Refit pending_ = Refit::None;
    QPointer<QScreen> watched_;
    QMetaObject::Connection available_;
    QMetaObject::Connection geometry_;
    QMetaObject::Connection screenChanged_;
};

} // namespace ui::qt

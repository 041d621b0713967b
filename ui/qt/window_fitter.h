#pragma once

#include "ui/qt/zoom.h"

#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QScreen;

namespace ui::qt {

class FormPeer;

// Keeps a form's window whole on its screen: at the largest zoom that fits
// the screen's free area, and inside that area. Fits again when the window
// goes to another screen or its screen changes, and takes the zoom keys
// (Ctrl+Plus, Ctrl+Minus, Ctrl+0). Nothing of this is kept beyond the run.
class WindowFitter : public QObject {
public:
    explicit WindowFitter(FormPeer& peer);
    ~WindowFitter() override;

    // Picks the zoom for the window's screen, sizes and places the window.
    void fit();
    // Picks the likely zoom before the controls are made; fit() settles it.
    void chooseZoom();
    // The zoom keys: one cell size up or down, back to the fitted one.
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
    void placeInsideScreen();
    void watchScreen(QScreen* screen);
    // What a fit still to come does; the most asked for wins.
    enum class Refit { None, Place, Zoom };
    void fitLater(Refit what = Refit::Zoom);

    FormPeer& peer_;
    Zoom fitted_;
    QMargins frame_;
    Refit pending_ = Refit::None;
    QPointer<QScreen> watched_;
    QMetaObject::Connection available_;
    QMetaObject::Connection geometry_;
    QMetaObject::Connection screenChanged_;
};

} // namespace ui::qt

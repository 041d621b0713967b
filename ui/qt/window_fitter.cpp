#include "ui/qt/window_fitter.h"

#include "ui/qt/form_peer.h"
#include "ui/qt/keys.h"
#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace ui::qt {

WindowFitter::WindowFitter(FormPeer& peer)
    : QObject(peer.window())
    , peer_(peer)
    , fitted_(peer.zoom())
    , inForce_(peer.zoom())
    , wayland_(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
{
    QWidget* window = peer.window();
    window->installEventFilter(this);
    auto bind = [this, window](QKeySequence keys, void (WindowFitter::*step)()) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, step);
    };
    for (const ui::ZoomKey& key : ui::zoomKeys())
        bind(sequenceOf(key),
            key.command == ui::ZoomCommand::In        ? &WindowFitter::zoomIn
                : key.command == ui::ZoomCommand::Out ? &WindowFitter::zoomOut
                                                      : &WindowFitter::zoomToFit);
}

WindowFitter::~WindowFitter()
{
    disconnect(available_);
    disconnect(geometry_);
    disconnect(screenChanged_);
    if (QWidget* window = peer_.window())
        window->removeEventFilter(this);
}

QScreen* WindowFitter::screen() const
{
    // Before it is shown, the screen at the place the window asks for.
    QScreen* s = peer_.window()->screen();
    return s ? s : QGuiApplication::primaryScreen();
}

QMargins WindowFitter::frameMargins() const
{
    QWindow* handle = peer_.window()->windowHandle();
    return handle && peer_.window()->isVisible() ? handle->frameMargins() : QMargins();
}

QRect WindowFitter::freeArea(QScreen* s)
{
    // At a fractional scale Qt rounds the frame, the place and the area
    // each to whole device-independent pixels, and the frame may end up to
    // a screen pixel beyond the area: one such pixel less on every side keeps
    // it inside.
    const QRect area = s->availableGeometry();
    const qreal ratio = s->devicePixelRatio();
    return ratio == std::floor(ratio) ? area : area.adjusted(1, 1, -1, -1);
}

void WindowFitter::fit()
{
    QScreen* s = screen();
    frame_ = frameMargins();
    if (!s) {
        showAt(peer_.zoom().layout());
        return;
    }
    const QRect area = freeArea(s);
    fitted_ = ui::fittingZoom(peer_.zoom().range(), toSize(area.size()),
        [this](Zoom z) { return toSize(peer_.windowSize(z).grownBy(frame_)); });
    showAt(fitted_);
    // The menu bar's height at a zoom not yet shown is an estimate.
    while (!sizedByDesktop_ && !fitted_.isSmallest()
        && peer_.window()->size().grownBy(frame_).height() > area.height()) {
        fitted_ = fitted_.smaller();
        showAt(fitted_);
    }
}

void WindowFitter::chooseZoom()
{
    if (QScreen* s = screen()) {
        fitted_ = ui::fittingZoom(peer_.zoom().range(), toSize(freeArea(s).size()),
            [this](Zoom z) { return toSize(peer_.windowSize(z)); });
        inForce_ = fitted_;
        peer_.setZoom(fitted_);
    }
}

void WindowFitter::zoomIn()
{
    const Zoom next = inForce_.larger();
    if (next != inForce_ && fitsFreeSpace(next))
        showAt(next);
}

void WindowFitter::zoomOut()
{
    showAt(inForce_.smaller());
}

bool WindowFitter::fitsFreeSpace(Zoom zoom) const
{
    const QSize wanted = peer_.windowSize(zoom);
    // Inside a tile or a maximised window, the window's own size; the
    // compositor would not let it grow.
    if (sizedByDesktop_)
        return fitsInto(wanted, peer_.window()->size());
    QScreen* s = screen();
    return !s || fitsInto(wanted.grownBy(frame_), freeArea(s).size());
}

bool WindowFitter::fitsInto(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

void WindowFitter::followSizeLater()
{
    // Once the resize is done, and once for a run of them.
    if (following_)
        return;
    following_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            following_ = false;
            followSize(false);
        },
        Qt::QueuedConnection);
}

void WindowFitter::followSize(bool toZoomInForce)
{
    // The largest zoom up to the one in force whose layout fits the window
    // as it is now; the layout stays at its top-left.
    const QSize room = peer_.window()->size();
    const Zoom shown = peer_.zoom();
    if (!toZoomInForce && shown.cell() >= inForce_.cell()
        && fitsInto(peer_.windowSize(shown), room))
        return;
    Zoom z = inForce_;
    while (!z.isSmallest() && !fitsInto(peer_.windowSize(z), room))
        z = z.smaller();
    peer_.setZoom(z);
}

void WindowFitter::zoomToFit()
{
    showAt(fitted_);
}

void WindowFitter::showAt(Zoom zoom)
{
    inForce_ = zoom;
    // A compositor that sized the window keeps its size: the layout zooms
    // inside it.
    if (sizedByDesktop_) {
        followSize(true);
        return;
    }
    peer_.setZoom(zoom);
    asked_ = peer_.windowSize(zoom);
    peer_.resizeWindow();
    placeInsideScreen();
}

void WindowFitter::placeInsideScreen()
{
    QScreen* s = screen();
    if (!s)
        return;
    QWidget* window = peer_.window();
    // A window's position is its frame's.
    const QRect frame(window->pos(), window->size().grownBy(frame_));
    const QPoint to = toQPoint(ui::placeInside(toRect(frame), toRect(freeArea(s))));
    if (to != frame.topLeft())
        window->move(to);
}

void WindowFitter::watchScreen(QScreen* s)
{
    if (s == watched_)
        return;
    disconnect(available_);
    disconnect(geometry_);
    watched_ = s;
    if (!s)
        return;
    available_ = connect(s, &QScreen::availableGeometryChanged, this, [this] { fitLater(); });
    geometry_ = connect(s, &QScreen::geometryChanged, this, [this] { fitLater(); });
}

void WindowFitter::fitLater(Refit what)
{
    // Not in the middle of the move or the change that asks for it: Qt
    // would finish that with the window's old geometry.
    if (pending_ != Refit::None) {
        pending_ = std::max(pending_, what);
        return;
    }
    pending_ = what;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const Refit what = pending_;
            pending_ = Refit::None;
            if (what == Refit::Zoom) {
                fit();
            } else {
                frame_ = frameMargins();
                placeInsideScreen();
            }
        },
        Qt::QueuedConnection);
}

bool WindowFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != peer_.window())
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (QWindow* handle = peer_.window()->windowHandle(); handle && !screenChanged_) {
            screenChanged_ = connect(handle, &QWindow::screenChanged, this, [this](QScreen* s) {
                watchScreen(s);
                fitLater();
            });
            watchScreen(handle->screen());
        }
        break;
    case QEvent::Resize: {
        // A size the program did not ask for is the desktop's: a tile, a
        // maximised window, the player's hand. A Wayland compositor keeps
        // it, so the program stops sizing the window itself until the
        // compositor hands back the size asked for (the window floats again).
        const QSize now = static_cast<QResizeEvent*>(event)->size();
        if (wayland_ && peer_.window()->isVisible())
            sizedByDesktop_ = now != asked_;
        if (peer_.window()->isVisible())
            followSizeLater();
        [[fallthrough]];
    }
    case QEvent::Move:
        // The window manager has framed the window: fit it with its frame.
        // A zoom the player chose by then stays; only the place follows.
        if (frameMargins() != frame_)
            fitLater(peer_.zoom() == fitted_ ? Refit::Zoom : Refit::Place);
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui::qt

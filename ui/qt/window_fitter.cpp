#include "ui/qt/window_fitter.h"

#include "ui/qt/form_peer.h"
#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>

namespace ui::qt {

WindowFitter::WindowFitter(FormPeer& peer)
    : QObject(peer.window())
    , peer_(peer)
    , fitted_(peer.zoom())
{
    QWidget* window = peer.window();
    window->installEventFilter(this);
    auto bind = [this, window](QKeySequence keys, void (WindowFitter::*step)()) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, step);
    };
    // Plus is a shifted key on many layouts; Ctrl+= is the same key there.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Plus), &WindowFitter::zoomIn);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), &WindowFitter::zoomIn);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), &WindowFitter::zoomOut);
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), &WindowFitter::zoomToFit);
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

void WindowFitter::fit()
{
    QScreen* s = screen();
    frame_ = frameMargins();
    if (!s) {
        showAt(peer_.zoom().layout());
        return;
    }
    const QRect area = s->availableGeometry();
    fitted_ = ui::fittingZoom(peer_.zoom().range(), toSize(area.size()),
        [this](Zoom z) { return toSize(peer_.windowSize(z).grownBy(frame_)); });
    showAt(fitted_);
    // The menu bar's height at a zoom not yet shown is an estimate.
    while (
        !fitted_.isSmallest() && peer_.window()->size().grownBy(frame_).height() > area.height()) {
        fitted_ = fitted_.smaller();
        showAt(fitted_);
    }
}

void WindowFitter::chooseZoom()
{
    if (QScreen* s = screen()) {
        fitted_ = ui::fittingZoom(peer_.zoom().range(), toSize(s->availableGeometry().size()),
            [this](Zoom z) { return toSize(peer_.windowSize(z)); });
        peer_.setZoom(fitted_);
    }
}

void WindowFitter::zoomIn()
{
    showAt(peer_.zoom().larger());
}

void WindowFitter::zoomOut()
{
    showAt(peer_.zoom().smaller());
}

void WindowFitter::zoomToFit()
{
    showAt(fitted_);
}

void WindowFitter::showAt(Zoom zoom)
{
    peer_.setZoom(zoom);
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
    const QPoint to = toQPoint(ui::placeInside(toRect(frame), toRect(s->availableGeometry())));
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
    case QEvent::Move:
    case QEvent::Resize:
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

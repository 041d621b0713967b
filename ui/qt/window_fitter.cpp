#include "ui/qt/window_fitter.h"

#include "ui/qt/form_peer.h"
#include "ui/qt/keys.h"
#include "ui/qt/wayland_outputs.h"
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

namespace {

ui::Margins toMargins(const QMargins& m)
{
    return ui::Margins { m.left(), m.top(), m.right(), m.bottom() };
}

} // namespace

WindowFitter::WindowFitter(FormPeer& peer)
    : QObject(peer.window())
    , peer_(peer)
    , controller_(*this, peer.zoom().range())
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

ui::Size WindowFitter::windowSize(Zoom zoom) const
{
    return toSize(peer_.windowSize(zoom));
}

ui::Size WindowFitter::currentSize() const
{
    return toSize(peer_.window()->size());
}

void WindowFitter::applyZoom(Zoom zoom)
{
    peer_.applyZoom(zoom);
}

void WindowFitter::resize(ui::Size size)
{
    asked_ = toQSize(size);
    peer_.window()->resize(asked_);
}

void WindowFitter::placeInside(const ui::Rect& area)
{
    QWidget* window = peer_.window();
    // A window's position is its frame's.
    const ui::Margins& m = controller_.frame();
    const QSize framed = window->size() + QSize(m.left + m.right, m.top + m.bottom);
    const QRect frame(window->pos(), framed);
    const QPoint to = toQPoint(ui::placeInside(toRect(frame), area));
    if (to != frame.topLeft())
        window->move(to);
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

ui::Margins WindowFitter::frame() const
{
    // On Wayland Qt knows only a frame it draws itself; none is one the
    // compositor draws, whose size it does not tell.
    const QMargins m = frameMargins();
    return wayland_ && m.isNull() ? ui::kUntoldFrame : toMargins(m);
}

void WindowFitter::reportFrame()
{
    // sway centres a new floating window by its surface alone, with the
    // title bar above it.
    controller_.setFrame(frame());
    controller_.setCentredWithoutFrame(wayland_ && frameMargins().isNull());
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

void WindowFitter::reportScreen()
{
    // Qt scales by the screen's resolution itself: the layout's zoom is as
    // large as the resolution asks for.
    QScreen* s = screen();
    if (!s) {
        controller_.setNoScreen();
        return;
    }
    QRect area = freeArea(s);
    // A Wayland compositor opens a window on the output it chooses, which a
    // client learns only once the window is there, and places it by the
    // size it first has: sized for another output, its title bar could lie
    // beyond the one it opens on for good. Until then it fits every output.
    const QWindow* handle = peer_.window()->windowHandle();
    if (wayland_ && !(handle && handle->isExposed()))
        for (QScreen* other : QGuiApplication::screens()) {
            const QRect free = freeArea(other);
            area.setWidth(std::min(area.width(), free.width()));
            area.setHeight(std::min(area.height(), free.height()));
        }
    controller_.setScreen(toRect(area), peer_.zoom().layout());
    // On X11 Qt draws at the screen's own scale, and the cells' edges lie on
    // its pixels; on Wayland Qt 6.4 draws at a whole scale, which the
    // compositor maps onto the output's.
    controller_.setOutputStep(outputStepOf(s));
}

void WindowFitter::reportDesktopSize(QSize now)
{
    // A size the program did not ask for is the desktop's: a tile, a
    // maximised window, the user's hand. The desktop keeps it, on X11 as on
    // Wayland (a tiling window manager resizes a window into its tile right
    // after it maps, and refuses any other size), so the program stops
    // sizing the window itself until the desktop hands back the size asked
    // for (the window floats again).
    const QWidget* window = peer_.window();
    const bool kept = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    controller_.setSizedByDesktop(kept || now != asked_);
}

void WindowFitter::fit()
{
    reportFrame();
    reportScreen();
    controller_.fit();
}

void WindowFitter::chooseZoom()
{
    reportScreen();
    controller_.chooseZoom();
}

void WindowFitter::setZoom(Zoom zoom)
{
    controller_.setZoom(zoom);
}

void WindowFitter::zoomIn()
{
    reportScreen();
    controller_.zoomIn();
}

void WindowFitter::zoomOut()
{
    reportScreen();
    controller_.zoomOut();
}

void WindowFitter::zoomToFit()
{
    reportScreen();
    controller_.zoomToFit();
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
            controller_.followSize();
        },
        Qt::QueuedConnection);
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
                reportFrame();
                reportScreen();
                controller_.place();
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
    case QEvent::WindowStateChange:
        if (peer_.window()->isVisible())
            reportDesktopSize(peer_.window()->size());
        break;
    case QEvent::Resize: {
        const QSize now = static_cast<QResizeEvent*>(event)->size();
        if (peer_.window()->isVisible()) {
            reportDesktopSize(now);
            followSizeLater();
        }
        [[fallthrough]];
    }
    case QEvent::Move:
        // The window manager has framed the window: fit it with its frame.
        if (frame() != controller_.frame())
            fitLater(controller_.refitsForNewFrame() ? Refit::Zoom : Refit::Place);
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui::qt

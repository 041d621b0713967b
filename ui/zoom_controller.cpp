#include "ui/zoom_controller.h"

#include "ui/window_placement.h"

#include <algorithm>

namespace ui {

namespace {

bool fitsInto(Size size, Size room)
{
    return size.width <= room.width && size.height <= room.height;
}

Size grownBy(Size size, const Margins& m)
{
    return { size.width + m.left + m.right, size.height + m.top + m.bottom };
}

} // namespace

ZoomController::ZoomController(ZoomedWindow& window, const ZoomRange& range)
    : window_(window)
    , forResolution_(range)
    , fitted_(range)
    , inForce_(range)
    , shown_(range)
{
}

void ZoomController::setScreen(const Rect& freeArea, Zoom forResolution)
{
    freeArea_ = freeArea;
    forResolution_ = forResolution;
    haveScreen_ = true;
}

void ZoomController::setFrame(const Margins& frame)
{
    frame_ = frame;
}

void ZoomController::setSizedByDesktop(bool sized)
{
    sizedByDesktop_ = sized;
}

Size ZoomController::sizeAt(Zoom zoom) const
{
    Size size = window_.windowSize(zoom);
    if (layoutOuter_.width > 0 && layoutOuter_.height > 0) {
        size.width
            = std::max(size.width, zoom.toPixels(layoutOuter_.width) - frame_.left - frame_.right);
        size.height = std::max(
            size.height, zoom.toPixels(layoutOuter_.height) - frame_.top - frame_.bottom);
    }
    return size;
}

Size ZoomController::outerSize(Zoom zoom) const
{
    return grownBy(sizeAt(zoom), frame_);
}

Zoom ZoomController::fittingZoom() const
{
    if (!haveScreen_)
        return forResolution_;
    return ui::fittingZoom(forResolution_, Size { freeArea_.width, freeArea_.height },
        [this](Zoom z) { return outerSize(z); });
}

bool ZoomController::fitsFreeArea(Zoom zoom) const
{
    return !haveScreen_ || fitsInto(outerSize(zoom), Size { freeArea_.width, freeArea_.height });
}

bool ZoomController::fitsWindow(Zoom zoom) const
{
    return fitsInto(window_.windowSize(zoom), window_.currentSize());
}

bool ZoomController::shownFitsFreeArea() const
{
    const Size now = window_.currentSize();
    const Size wanted = sizeAt(shown_);
    const Size size { std::max(now.width, wanted.width), std::max(now.height, wanted.height) };
    return !haveScreen_
        || fitsInto(grownBy(size, frame_), Size { freeArea_.width, freeArea_.height });
}

void ZoomController::chooseZoom()
{
    fitted_ = fittingZoom();
    inForce_ = fitted_;
    shown_ = fitted_;
    window_.applyZoom(fitted_);
}

void ZoomController::fit()
{
    fitted_ = fittingZoom();
    showAt(fitted_);
    // A size estimated for a zoom not shown may have been short (a menu bar
    // that came out taller): one cell less until the window as shown fits.
    while (!sizedByDesktop_ && !fitted_.isSmallest() && !shownFitsFreeArea()) {
        fitted_ = fitted_.smaller();
        showAt(fitted_);
    }
}

void ZoomController::show()
{
    showAt(inForce_);
}

void ZoomController::setZoom(Zoom zoom)
{
    inForce_ = zoom;
    shown_ = zoom;
    window_.applyZoom(zoom);
}

void ZoomController::zoomIn()
{
    const Zoom before = inForce_;
    const Zoom next = before.larger();
    if (next == before)
        return;
    // Inside a tile or a maximised window, the window's own size: the
    // desktop would not let it grow.
    if (sizedByDesktop_) {
        if (fitsWindow(next))
            showAt(next);
        return;
    }
    if (!fitsFreeArea(next))
        return;
    showAt(next);
    if (!shownFitsFreeArea())
        showAt(before);
}

void ZoomController::zoomOut()
{
    // From what the user sees: a window smaller than its layout shows less
    // than the zoom in force.
    showAt(shown_.smaller());
}

void ZoomController::zoomToFit()
{
    showAt(fitted_);
}

void ZoomController::followSize()
{
    const Size room = window_.currentSize();
    // Minimised, or not yet laid out: nothing to fit.
    if (room.width <= 0 || room.height <= 0)
        return;
    Zoom z = inForce_;
    while (!z.isSmallest() && !fitsInto(window_.windowSize(z), room))
        z = z.smaller();
    if (z != shown_) {
        shown_ = z;
        window_.applyZoom(z);
    }
}

void ZoomController::place()
{
    if (haveScreen_)
        window_.placeInside(freeArea_);
}

void ZoomController::showAt(Zoom zoom)
{
    inForce_ = zoom;
    // A desktop that sized the window keeps its size: the layout zooms
    // inside it.
    if (sizedByDesktop_) {
        followSize();
        return;
    }
    shown_ = zoom;
    window_.applyZoom(zoom);
    window_.resize(sizeAt(zoom));
    place();
}

} // namespace ui

#include "ui/zoom_controller.h"

#include "ui/window_placement.h"

#include <algorithm>
#include <cmath>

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

int roundedUpTo(int n, int step)
{
    return (n + step - 1) / step * step;
}

} // namespace

int outputStep(Size outputPixels, Size logicalSize, double bufferScale)
{
    // The longer side tells the scale best: the logical size is rounded.
    const bool wide = logicalSize.width >= logicalSize.height;
    const int pixels = wide ? outputPixels.width : outputPixels.height;
    const int logical = wide ? logicalSize.width : logicalSize.height;
    if (pixels <= 0 || logical <= 0)
        return 1;
    const double scale = double(pixels) / logical;
    // As far off as one logical pixel of rounding makes it.
    const double slack = scale / logical;
    if (std::abs(scale - bufferScale) <= slack)
        return 1;
    // Quarters, fifths, eighths, tenths; a longer step leaves too few cell
    // sizes to choose from.
    for (int step = 1; step <= 10; ++step) {
        const double covered = step * scale;
        if (std::abs(covered - std::round(covered)) <= step * slack)
            return step;
    }
    return 1;
}

double outputPerDevicePixel(Size outputPixels, Size logicalSize, double bufferScale)
{
    const int step = outputStep(outputPixels, logicalSize, bufferScale);
    if (step == 1 || bufferScale <= 0)
        return 1;
    const bool wide = logicalSize.width >= logicalSize.height;
    const double scale = wide ? double(outputPixels.width) / logicalSize.width
                              : double(outputPixels.height) / logicalSize.height;
    const double exact = std::round(scale * step) / step;
    return exact < bufferScale ? exact / bufferScale : 1;
}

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

void ZoomController::setOutputStep(int step)
{
    // Only a step some cell of the range is a multiple of helps.
    const ZoomRange& range = forResolution_.range();
    step_ = 1;
    if (step > 1 && range.largestCell / step * step >= range.smallestCell)
        step_ = step;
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
    // A window whose box covers whole output pixels is scaled by exactly the
    // output's scale, wherever the compositor puts it.
    return { roundedUpTo(size.width, step_), roundedUpTo(size.height, step_) };
}

Margins ZoomController::fittedFrame() const
{
    if (!centredWithoutFrame_)
        return frame_;
    const int across = std::max(frame_.left, frame_.right);
    const int down = std::max(frame_.top, frame_.bottom);
    return { across, down, across, down };
}

Size ZoomController::outerSize(Zoom zoom) const
{
    return grownBy(sizeAt(zoom), fittedFrame());
}

Zoom ZoomController::fittingZoom() const
{
    const Zoom largest = nearestLanding(forResolution_);
    if (!haveScreen_)
        return largest;
    const Size room { freeArea_.width, freeArea_.height };
    for (Zoom z = largest;; z = z.smaller()) {
        if (lands(z) && fitsInto(outerSize(z), room))
            return z;
        if (z.isSmallest())
            break;
    }
    // None that lands fits: the largest that fits at all.
    return ui::fittingZoom(forResolution_, room, [this](Zoom z) { return outerSize(z); });
}

Zoom ZoomController::nearestLanding(Zoom zoom) const
{
    // As close to the layout's look as it gets: the smaller of two as near.
    if (lands(zoom))
        return zoom;
    const Zoom down = stepDown(zoom);
    const Zoom up = stepUp(zoom);
    const bool downLands = lands(down) && down.cell() < zoom.cell();
    const bool upLands = lands(up) && up.cell() > zoom.cell();
    if (upLands && (!downLands || up.cell() - zoom.cell() < zoom.cell() - down.cell()))
        return up;
    return downLands ? down : zoom;
}

Zoom ZoomController::stepDown(Zoom zoom) const
{
    for (Zoom z = zoom; !z.isSmallest();) {
        z = z.smaller();
        if (lands(z))
            return z;
    }
    return zoom.smaller();
}

Zoom ZoomController::stepUp(Zoom zoom) const
{
    for (Zoom z = zoom; z.larger() != z;) {
        z = z.larger();
        if (lands(z))
            return z;
    }
    return zoom.larger();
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
        || fitsInto(grownBy(size, fittedFrame()), Size { freeArea_.width, freeArea_.height });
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
        fitted_ = stepDown(fitted_);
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
    const Zoom next = stepUp(before);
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
    showAt(stepDown(shown_));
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
    // The largest that lands and fits, else the largest that fits.
    auto fits = [&](Zoom z) { return fitsInto(window_.windowSize(z), room); };
    Zoom z = inForce_;
    while (!z.isSmallest() && !(fits(z) && lands(z)))
        z = z.smaller();
    if (!(fits(z) && lands(z))) {
        z = inForce_;
        while (!z.isSmallest() && !fits(z))
            z = z.smaller();
    }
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

#pragma once

#include "ui/rect.h"
#include "ui/zoom.h"

namespace ui {

// The widths of the frame the desktop puts round a window.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const Margins&, const Margins&) = default;
};

// The frame a Wayland compositor draws round a window without telling the
// program (server-side decorations): sway's own, a title bar of 25 pixels
// with its border and borders of 2. The others that draw frames (KWin) place
// a window by its frame themselves.
inline constexpr Margins kUntoldFrame { 2, 25, 2, 2 };

// The step, in the window's own pixels, in which lengths land on whole
// pixels of the output, where the desktop draws the window's buffer onto an
// output of another scale: a Wayland compositor without fractional buffers
// has the program draw at 2 on an output at 1.25 and maps the window's box
// onto the output with its edges rounded, each output pixel taking the
// nearest buffer pixel. A length of n window pixels then covers
// n * scale output pixels; only where that is whole do all cells and lines
// come out alike. 1 where the buffer is drawn at the output's own scale.
// The scale is read from the output's size in its pixels and in the
// window's; a compositor's scales are fractions of small denominators.
int outputStep(Size outputPixels, Size logicalSize, double bufferScale);
// What the desktop's scaling makes of one device pixel on such an output,
// with the scale taken as the fraction its step makes it (DeviceScale's
// output); 1 where it has no step or does not scale down.
double outputPerDevicePixel(Size outputPixels, Size logicalSize, double bufferScale);

// What the zoom controller asks of the back end that shows a window, and
// what it has it do. Sizes are inside the desktop's frame.
class ZoomedWindow {
public:
    // The window's size at a zoom: the client area and what the back end
    // puts round it (a menu bar). It may be an estimate for a zoom not shown.
    virtual Size windowSize(Zoom zoom) const = 0;
    // The window's size as it is now.
    virtual Size currentSize() const = 0;
    // Shows every control at the zoom; the window keeps its size.
    virtual void applyZoom(Zoom zoom) = 0;
    virtual void resize(Size size) = 0;
    // Moves the framed window as little as needed to lie inside the free
    // area (ui::placeInside).
    virtual void placeInside(const Rect& freeArea) = 0;

protected:
    ~ZoomedWindow() = default;
};

// The zoom of a window and its rules, for every back end: the zoom fitted
// to the screen's free area, the zoom in force (fitted, or chosen with the
// zoom keys) and the zoom shown, which is smaller than the one in force while
// the window is smaller than its layout. The back end reports the screen,
// the frame and whether the desktop sized the window; the controller decides
// and has the window apply it. Nothing of this is kept beyond the run.
class ZoomController {
public:
    ZoomController(ZoomedWindow& window, const ZoomRange& range);

    // The free area of the window's screen, and the zoom its resolution asks
    // for (the layout's where the desktop scales by itself).
    void setScreen(const Rect& freeArea, Zoom forResolution);
    // The screen's outputStep(): cell sizes and the window's size in its
    // steps, where a cell of the range is one (1 on other screens).
    void setOutputStep(int step);
    // No screen to fit: the window shows the resolution's zoom, wherever.
    void setNoScreen() { haveScreen_ = false; }
    void setFrame(const Margins& frame);
    // The desktop centres a new window by its size without the frame (sway
    // centres a floating window's surface, its title bar above it): the
    // frame's larger side is then kept free on both sides, so that the
    // frame stays inside.
    void setCentredWithoutFrame(bool centred) { centredWithoutFrame_ = centred; }
    // The layout's own outer size, where the back end's desktop is the one
    // its frame was made for: the framed window is then never smaller than
    // it at the zoom shown, so it looks as the layout says.
    void setLayoutOuterSize(Size outer) { layoutOuter_ = outer; }
    // A tile, a maximised window, a compositor that keeps the size it gave:
    // the window keeps its size and the layout zooms inside it.
    void setSizedByDesktop(bool sized);

    Zoom fitted() const { return fitted_; }
    Zoom inForce() const { return inForce_; }
    Zoom shown() const { return shown_; }
    bool sizedByDesktop() const { return sizedByDesktop_; }
    const Rect& freeArea() const { return freeArea_; }
    const Margins& frame() const { return frame_; }
    // The size the window is given at a zoom, and with its frame.
    Size sizeAt(Zoom zoom) const;
    Size outerSize(Zoom zoom) const;

    // Before the controls are made: the largest zoom up to the resolution's
    // at which the framed window fits the free area, shown without sizing
    // the window, so that each control is made at its size.
    void chooseZoom();
    // Fits the window to the free area again: zoom, size and place.
    void fit();
    // Sizes the window to the zoom in force and places it.
    void show();
    // A zoom the program sets itself: in force and shown; the window keeps
    // its size.
    void setZoom(Zoom zoom);
    // The zoom keys. One cell larger only while the window at that size
    // still fits the free area, or the window's own size where the desktop
    // sized it; one cell smaller than shown; back to the fitted zoom.
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    // The window has another size: the largest zoom up to the one in force
    // whose window fits it, never beyond; where it fits, nothing changes.
    void followSize();
    // The desktop framed the window anew. True when that asks for a new fit
    // (the zoom shown is the fitted one); otherwise a zoom the user chose
    // stays and only the place follows (place()).
    bool refitsForNewFrame() const { return shown_ == fitted_; }
    void place();

private:
    Zoom fittingZoom() const;
    // The frame as fitting counts it.
    Margins fittedFrame() const;
    // Whether a cell size lands on whole output pixels.
    bool lands(Zoom zoom) const { return zoom.cell() % step_ == 0; }
    // The cell size that lands nearest to a zoom, the zoom where none does.
    Zoom nearestLanding(Zoom zoom) const;
    // The next cell size down or up that lands, else the next one.
    Zoom stepDown(Zoom zoom) const;
    Zoom stepUp(Zoom zoom) const;
    bool fitsFreeArea(Zoom zoom) const;
    bool fitsWindow(Zoom zoom) const;
    // The window as shown, measured again: what was estimated is now known.
    bool shownFitsFreeArea() const;
    void showAt(Zoom zoom);

    ZoomedWindow& window_;
    Zoom forResolution_;
    Zoom fitted_;
    Zoom inForce_;
    Zoom shown_;
    Rect freeArea_;
    Margins frame_;
    Size layoutOuter_;
    int step_ = 1;
    bool haveScreen_ = false;
    bool centredWithoutFrame_ = false;
    bool sizedByDesktop_ = false;
};

} // namespace ui

// The zoom controller's rules, on a window that only keeps sizes: the zoom
// fitted to a free area, the zoom keys and their limits, and a window
// smaller than its layout.
#include "ui/window_placement.h"
#include "ui/zoom_controller.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ui::Margins;
using ui::Rect;
using ui::Size;
using ui::Zoom;
using ui::ZoomController;
using ui::ZoomRange;

constexpr ZoomRange kRange { .layoutCell = 15, .smallestCell = 12, .largestCell = 30 };
// A client area of 1051 x 762 layout pixels with a menu bar of 20 above it,
// in a frame of 4 pixels and a caption of 26.
constexpr Size kClient { 1051, 762 };
constexpr int kBar = 20;
constexpr Margins kFrame { 4, 30, 4, 4 };

// What a back end does with the controller's decisions, and nothing else.
// `barShown` is the menu bar's real height once shown, which the estimate
// for a zoom not yet shown may miss.
class FakeWindow : public ui::ZoomedWindow {
public:
    Size windowSize(Zoom z) const override
    {
        const int bar = z == zoom ? barShown : kBar;
        return { z.toPixels(kClient.width), z.toPixels(kClient.height) + bar };
    }
    Size currentSize() const override { return size; }
    void applyZoom(Zoom z) override
    {
        zoom = z;
        ++zooms;
    }
    void resize(Size s) override
    {
        ++resizes;
        // A desktop that sized the window keeps that size.
        if (!keptByDesktop)
            size = s;
    }
    void placeInside(const Rect& area) override
    {
        const Rect frame { at.x, at.y, size.width + kFrame.left + kFrame.right,
            size.height + kFrame.top + kFrame.bottom };
        at = ui::placeInside(frame, area);
    }
    Rect frame() const
    {
        return { at.x, at.y, size.width + kFrame.left + kFrame.right,
            size.height + kFrame.top + kFrame.bottom };
    }

    Zoom zoom { kRange };
    Size size { 1051, 782 };
    ui::Point at { 200, 146 };
    int barShown = kBar;
    bool keptByDesktop = false;
    int zooms = 0;
    int resizes = 0;
};

bool inside(const Rect& r, const Rect& area)
{
    return r.left >= area.left && r.top >= area.top && r.left + r.width <= area.left + area.width
        && r.top + r.height <= area.top + area.height;
}

// The window's size, without its frame, with room for a zoom and a little
// more, never for the next one.
Size roomFor(int cell)
{
    const Zoom z(kRange, cell);
    return { z.toPixels(kClient.width) + 5, z.toPixels(kClient.height) + kBar + 3 };
}

class ZoomControllerTest : public ::testing::Test {
protected:
    void open(const Rect& free, int resolutionCell = 15)
    {
        control.setFrame(kFrame);
        control.setScreen(free, Zoom(kRange, resolutionCell));
        control.chooseZoom();
        control.fit();
    }
    // The desktop gives the window a size of its own.
    void desktopSizes(Size size, bool keeps = true)
    {
        window.size = size;
        window.keptByDesktop = keeps;
        control.setSizedByDesktop(keeps);
        control.followSize();
    }

    FakeWindow window;
    ZoomController control { window, kRange };
};

// The largest zoom up to the one the screen's resolution asks for at which
// the framed window fits the free area; where none does, the smallest.
TEST_F(ZoomControllerTest, FreeAreasAndTheCellsTheyGive)
{
    struct Case {
        const char* what;
        Rect free;
        int resolutionCell;
        Size layoutOuter;
        int cell;
    };
    const std::vector<Case> cases = {
        { "large, never above the layout", { 0, 0, 1920, 1200 }, 15, {}, 15 },
        { "1366 x 768 less a panel", { 0, 28, 1366, 740 }, 15, {}, 13 },
        { "exactly the framed layout", { 0, 0, 1059, 816 }, 15, {}, 15 },
        { "a pixel short of it", { 0, 0, 1059, 815 }, 15, {}, 14 },
        { "too small for any", { 0, 24, 1024, 576 }, 15, {}, 12 },
        { "twice the resolution", { 0, 0, 2560, 1440 }, 30, {}, 27 },
        { "one and a half, a panel", { 0, 0, 1920, 1032 }, 23, {}, 19 },
        { "the layout's outer size, where it is the frame's", { 0, 0, 1280, 765 }, 15,
            { 1067, 821 }, 13 },
        { "the same area for the client's needs alone", { 0, 0, 1280, 765 }, 15, {}, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow w;
        ZoomController z(w, kRange);
        z.setFrame(kFrame);
        z.setLayoutOuterSize(c.layoutOuter);
        z.setScreen(c.free, Zoom(kRange, c.resolutionCell));
        z.chooseZoom();
        EXPECT_EQ(z.fitted().cell(), c.cell);
        EXPECT_EQ(w.zoom.cell(), c.cell) << "shown before the controls are made";
        EXPECT_EQ(w.resizes, 0) << "nothing to size yet";
        z.fit();
        EXPECT_EQ(z.fitted().cell(), c.cell);
        EXPECT_EQ(z.inForce().cell(), c.cell);
        EXPECT_EQ(z.shown().cell(), c.cell);
        const Size outer = z.outerSize(z.shown());
        EXPECT_EQ(w.frame().width, outer.width);
        EXPECT_EQ(w.frame().height, outer.height);
        if (c.layoutOuter.width > 0) {
            EXPECT_GE(outer.height, z.shown().toPixels(c.layoutOuter.height));
        }
        if (c.cell > kRange.smallestCell) {
            EXPECT_TRUE(inside(w.frame(), c.free));
        } else {
            EXPECT_EQ(w.frame().top, c.free.top) << "its top-left stays on the area";
        }
    }
    // Without a screen the window shows the resolution's zoom.
    FakeWindow w;
    ZoomController z(w, kRange);
    z.fit();
    EXPECT_EQ(z.shown(), Zoom(kRange));
}

// A menu bar estimated short for a zoom not shown: once shown, the window is
// measured again and a cell smaller where it came out too tall.
TEST_F(ZoomControllerTest, AShortEstimateIsMeasuredAgainOnceShown)
{
    // Shown at 12 so far; 15 needs 816 pixels down by the estimate, 856 as
    // shown.
    window.zoom = Zoom(kRange, 12);
    window.barShown = kBar + 40;
    control.setFrame(kFrame);
    control.setScreen({ 0, 0, 1920, 840 }, Zoom(kRange));
    control.fit();
    EXPECT_EQ(control.fitted().cell(), 14);
    EXPECT_EQ(window.zoom.cell(), 14);
    EXPECT_TRUE(inside(window.frame(), { 0, 0, 1920, 840 }));
    // Ctrl+Plus to a zoom that only the estimate fits goes back.
    control.zoomIn();
    EXPECT_EQ(control.inForce().cell(), 14);
    EXPECT_TRUE(inside(window.frame(), { 0, 0, 1920, 840 }));
}

// The zoom keys: up one cell while the framed window at the next size fits
// the free area, and never past the largest; down one, never past the
// smallest; back to the fitted zoom. The window stays inside the area.
TEST_F(ZoomControllerTest, ZoomKeysAndTheirLimits)
{
    struct Step {
        void (ZoomController::*key)();
        int cell;
    };
    auto in = &ZoomController::zoomIn;
    auto out = &ZoomController::zoomOut;
    auto fit = &ZoomController::zoomToFit;
    struct Case {
        const char* what;
        Rect free;
        int resolutionCell;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        { "up to the largest", { 0, 0, 4000, 3000 }, 15,
            { { in, 16 }, { in, 17 }, { fit, 15 }, { out, 14 }, { out, 13 }, { out, 12 },
                { out, 12 }, { fit, 15 } } },
        { "at the largest", { 0, 0, 4000, 3000 }, 30, { { in, 30 }, { out, 29 }, { in, 30 } } },
        { "against the free area", { 0, 28, 1366, 740 }, 15,
            { { in, 13 }, { out, 12 }, { in, 13 }, { in, 13 }, { fit, 13 } } },
        { "where nothing fits", { 0, 0, 1024, 600 }, 15, { { in, 12 }, { out, 12 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow w;
        ZoomController z(w, kRange);
        z.setFrame(kFrame);
        z.setScreen(c.free, Zoom(kRange, c.resolutionCell));
        z.chooseZoom();
        z.fit();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            (z.*c.steps[i].key)();
            EXPECT_EQ(z.inForce().cell(), c.steps[i].cell);
            EXPECT_EQ(w.zoom.cell(), c.steps[i].cell);
            EXPECT_EQ(w.size, z.sizeAt(z.shown())) << "the window takes the size of its zoom";
            if (c.free.width >= 1366) {
                EXPECT_TRUE(inside(w.frame(), c.free));
            }
        }
    }
    // Up to the largest, and no further.
    open({ 0, 0, 4000, 3000 });
    for (int i = 0; i < 20; ++i)
        control.zoomIn();
    EXPECT_EQ(control.inForce().cell(), kRange.largestCell);
    const int resizes = window.resizes;
    control.zoomIn();
    EXPECT_EQ(window.resizes, resizes) << "nothing happens at the largest";
}

// Where the desktop sized the window (a tile, a maximised window), the keys
// zoom inside the window's own size and never resize it.
TEST_F(ZoomControllerTest, ZoomKeysInAWindowTheDesktopSized)
{
    open({ 0, 0, 4000, 3000 });
    desktopSizes(roomFor(17));
    const int resizes = window.resizes;
    EXPECT_EQ(control.shown().cell(), 15);
    control.zoomIn();
    control.zoomIn();
    EXPECT_EQ(control.shown().cell(), 17);
    control.zoomIn();
    EXPECT_EQ(control.inForce().cell(), 17) << "18 does not fit the window's own size";
    control.zoomOut();
    EXPECT_EQ(control.shown().cell(), 16);
    control.zoomToFit();
    EXPECT_EQ(control.shown().cell(), 15);
    EXPECT_EQ(window.size, roomFor(17));
    EXPECT_EQ(window.resizes, resizes);
    // A fit keeps the window's size too, and zooms inside it.
    desktopSizes(roomFor(13));
    control.fit();
    EXPECT_EQ(control.fitted().cell(), 15);
    EXPECT_EQ(control.shown().cell(), 13);
    EXPECT_EQ(window.resizes, resizes);
}

// A window smaller than its layout at the zoom in force shows the largest
// zoom whose layout fits it, and grows back up to the zoom in force, never
// beyond; where the layout fits, nothing changes.
TEST_F(ZoomControllerTest, ASmallWindowFollowedAndGrowingBack)
{
    open({ 0, 0, 4000, 3000 });
    control.zoomIn();
    ASSERT_EQ(control.inForce().cell(), 16);
    struct Step {
        const char* what;
        Size size;
        int cell;
    };
    const std::vector<Step> steps = {
        { "room for 13", roomFor(13), 13 },
        { "room for 14", roomFor(14), 14 },
        { "more than the layout needs", { 3000, 2000 }, 16 },
        { "less than the smallest needs", { 600, 400 }, 12 },
        { "room for 16 again", roomFor(16), 16 },
        { "minimised", { 0, 0 }, 16 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        desktopSizes(s.size, false);
        EXPECT_EQ(control.shown().cell(), s.cell);
        EXPECT_EQ(window.zoom.cell(), s.cell);
        EXPECT_EQ(control.inForce().cell(), 16) << "the zoom in force stays";
        EXPECT_EQ(window.size, s.size) << "the window keeps the size it was given";
    }
    const int zooms = window.zooms;
    desktopSizes({ 3200, 2100 }, false);
    EXPECT_EQ(window.zooms, zooms) << "a layout that fits moves nothing";

    // Ctrl+Minus in a small window: a cell less than shown.
    desktopSizes(roomFor(13));
    control.zoomOut();
    EXPECT_EQ(control.shown().cell(), 12);
    desktopSizes({ 3000, 2000 });
    EXPECT_EQ(control.shown().cell(), 12) << "grown back only to the zoom now in force";
}

// A new frame fits the window again while it shows the fitted zoom; a zoom
// the player or the program chose stays.
TEST_F(ZoomControllerTest, ANewFrameRefitsOnlyTheFittedZoom)
{
    open({ 0, 0, 1920, 1200 });
    EXPECT_TRUE(control.refitsForNewFrame());
    control.zoomOut();
    EXPECT_FALSE(control.refitsForNewFrame());
    control.zoomToFit();
    control.setZoom(Zoom(kRange, 20));
    EXPECT_FALSE(control.refitsForNewFrame());
    desktopSizes(roomFor(20), false);
    EXPECT_EQ(control.shown().cell(), 20) << "the program's zoom is in force";
    // Placed inside a smaller area without another zoom.
    const Zoom before = control.shown();
    control.setScreen({ 0, 0, 1600, 1200 }, Zoom(kRange));
    control.place();
    EXPECT_EQ(control.shown(), before);
    EXPECT_TRUE(inside(window.frame(), { 0, 0, 1600, 1200 }));
}

} // namespace

namespace {

// The step in which lengths land on whole output pixels, from an output's
// size in its own pixels and in the window's, and the scale the program
// draws at.
TEST(OutputStep, FromTheOutputsSizes)
{
    struct Case {
        const char* what;
        Size pixels;
        Size logical;
        double buffer;
        int step;
    };
    const std::vector<Case> cases = {
        { "1.25, drawn at 2", { 1920, 1080 }, { 1536, 864 }, 2, 4 },
        { "1.75, drawn at 2", { 3500, 2100 }, { 2000, 1200 }, 2, 4 },
        { "1.25 with a rounded logical size", { 1366, 768 }, { 1093, 614 }, 2, 4 },
        { "rounded the other way", { 1366, 768 }, { 1092, 614 }, 2, 4 },
        { "1.5, drawn at 2", { 1920, 1080 }, { 1280, 720 }, 2, 2 },
        { "1.2, drawn at 2", { 1920, 1080 }, { 1600, 900 }, 2, 5 },
        { "1.125, drawn at 2", { 1800, 1080 }, { 1600, 960 }, 2, 8 },
        { "2, drawn at 2", { 2560, 1440 }, { 1280, 720 }, 2, 1 },
        { "1, drawn at 1", { 1920, 1080 }, { 1920, 1080 }, 1, 1 },
        { "1.5, drawn at 1.5 (X11, or fractional buffers)", { 1920, 1080 }, { 1280, 720 }, 1.5, 1 },
        { "a scale of no short step", { 1920, 1080 }, { 1401, 788 }, 2, 1 },
        { "no size known", { 0, 0 }, { 0, 0 }, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::outputStep(c.pixels, c.logical, c.buffer), c.step);
    }
    // What one device pixel makes on the output, as an exact fraction.
    EXPECT_EQ(ui::outputPerDevicePixel({ 1920, 1080 }, { 1536, 864 }, 2), 0.625);
    EXPECT_EQ(ui::outputPerDevicePixel({ 1366, 768 }, { 1093, 614 }, 2), 0.625);
    EXPECT_EQ(ui::outputPerDevicePixel({ 3500, 2100 }, { 2000, 1200 }, 2), 0.875);
    EXPECT_EQ(ui::outputPerDevicePixel({ 2560, 1440 }, { 1280, 720 }, 2), 1);
    EXPECT_EQ(ui::outputPerDevicePixel({ 1920, 1080 }, { 1280, 720 }, 1.5), 1);
    EXPECT_EQ(ui::outputPerDevicePixel({ 1920, 1080 }, { 1401, 788 }, 2), 1);
}

// A desktop that centres a new window by its size without the frame (sway,
// its title bar above the surface): the framed window, so centred, lies
// inside the free area.
TEST(ZoomControllerCentred, TheFrameStaysInsideWhereTheWindowAloneIsCentred)
{
    for (const Rect& free : std::vector<Rect> { { 1920, 0, 1366, 768 }, { 0, 25, 1366, 743 },
             { 0, 0, 1280, 720 }, { 0, 0, 1920, 1080 } }) {
        SCOPED_TRACE(free.height);
        FakeWindow w;
        ZoomController z(w, kRange);
        z.setFrame(ui::kUntoldFrame);
        z.setCentredWithoutFrame(true);
        z.setScreen(free, Zoom(kRange));
        z.chooseZoom();
        z.fit();
        const int left = free.left + (free.width - w.size.width) / 2;
        const int top = free.top + (free.height - w.size.height) / 2;
        const Margins& m = ui::kUntoldFrame;
        EXPECT_TRUE(inside({ left - m.left, top - m.top, w.size.width + m.left + m.right,
                               w.size.height + m.top + m.bottom },
            free));
        // Not a cell less than the room asks for, below the layout's.
        if (z.shown().cell() < kRange.layoutCell) {
            const Size next = z.sizeAt(z.shown().larger());
            EXPECT_GT(next.height + 2 * m.top, free.height);
        }
    }
}

// On an output of step 4 (1.25 and 1.75 drawn at 2) only cells of 12, 16,
// 20, 24 and 28 pixels land on whole output pixels, and the window's size
// goes in steps of 4 so that the compositor scales its box exactly. The
// rules stay the zoom controller's: the largest that fits, the zoom keys,
// a window the desktop sized.
TEST_F(ZoomControllerTest, CellsThatLandOnWholeOutputPixels)
{
    struct Case {
        const char* what;
        int step;
        Rect free;
        int cell;
    };
    const std::vector<Case> cases = {
        { "large: the nearest to the layout's, if larger", 4, { 0, 0, 3000, 2000 }, 16 },
        { "1920 x 1080 at 1.25, less a bar: 15 would fit, 16 not", 4, { 0, 25, 1536, 839 }, 12 },
        { "where none that lands fits, the largest that fits", 5, { 0, 28, 1366, 740 }, 13 },
        { "fifths: 15 lands", 5, { 0, 0, 3000, 2000 }, 15 },
        { "a step no cell of the range has", 40, { 0, 0, 3000, 2000 }, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow w;
        ZoomController z(w, kRange);
        z.setFrame(kFrame);
        z.setScreen(c.free, Zoom(kRange));
        z.setOutputStep(c.step);
        z.chooseZoom();
        z.fit();
        EXPECT_EQ(z.shown().cell(), c.cell);
        const int step = c.step <= kRange.largestCell ? c.step : 1;
        EXPECT_EQ(w.size.width % step, 0);
        EXPECT_EQ(w.size.height % step, 0);
        EXPECT_GE(w.size.width, w.windowSize(z.shown()).width);
        EXPECT_GE(w.size.height, w.windowSize(z.shown()).height);
        EXPECT_TRUE(inside(w.frame(), c.free) || c.cell == kRange.smallestCell);
    }

    // The keys go from one that lands to the next, and one by one beyond
    // the last.
    control.setOutputStep(4);
    open({ 0, 0, 4000, 3000 });
    for (int cell : { 20, 24, 28, 29, 30, 30 }) {
        control.zoomIn();
        EXPECT_EQ(control.shown().cell(), cell);
    }
    control.zoomOut();
    EXPECT_EQ(control.shown().cell(), 28);
    control.zoomToFit();
    EXPECT_EQ(control.shown().cell(), 16);
    EXPECT_EQ(window.size.width % 4, 0);
    EXPECT_EQ(window.size.height % 4, 0);
    // A size the desktop gave: the largest that lands and fits, else the
    // largest that fits.
    desktopSizes(roomFor(15));
    EXPECT_EQ(control.shown().cell(), 12);
    control.setOutputStep(5);
    desktopSizes(roomFor(14));
    EXPECT_EQ(control.shown().cell(), 14);
    // Back on an output drawn as it is, every cell again.
    control.setOutputStep(1);
    desktopSizes(roomFor(15));
    EXPECT_EQ(control.shown().cell(), 15);
}

} // namespace

// Zoom arithmetic, the choice of zoom for a free area and a window's place
// inside it: plain arithmetic that every back end shares.
#include "ui/window_placement.h"
#include "ui/zoom.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using ui::Zoom;
using ui::ZoomRange;

// A layout of 15-pixel cells, from 12 to 30 pixels per cell, as the game's.
constexpr ZoomRange kRange { .layoutCell = 15, .smallestCell = 12, .largestCell = 30 };

std::vector<Zoom> everyZoom(const ZoomRange& range)
{
    std::vector<Zoom> all;
    for (int cell = range.smallestCell; cell <= range.largestCell; ++cell)
        all.push_back(Zoom(range, cell));
    return all;
}

// Every pixel of a zoomed span maps back to the layout point it shows, so a
// press lands where it is painted; a row of layout cells becomes cells of
// exactly `cell` pixels. A second unit shows the layout's own is honoured.
TEST(ZoomMapping, PixelsMapBackToTheLayoutPointTheyShow)
{
    for (const ZoomRange& range : { kRange, ZoomRange { 10, 6, 20 } }) {
        const int unit = range.layoutCell;
        EXPECT_EQ(Zoom(range, range.smallestCell - 3).cell(), range.smallestCell);
        EXPECT_EQ(Zoom(range, range.largestCell + 3).cell(), range.largestCell);
        for (const Zoom zoom : everyZoom(range)) {
            SCOPED_TRACE(::testing::Message() << unit << ": " << zoom.cell());
            int wrong = 0;
            for (int l = -40; l < 1100; ++l)
                for (int p = zoom.toPixels(l); p < zoom.toPixels(l + 1); ++p)
                    wrong += zoom.toLayout(p) != l;
            EXPECT_EQ(wrong, 0);
            const int n = zoom.cell();
            for (int i = 0; i < 45; ++i) {
                const ui::Rect cell = zoom.toPixels(
                    ui::Rect { 2 * unit + i * unit, 2 * unit + (44 - i) * unit, unit, unit });
                ASSERT_EQ(cell, (ui::Rect { 2 * n + i * n, 2 * n + (44 - i) * n, n, n })) << i;
            }
            EXPECT_EQ(zoom.toLayout(ui::Point { -1, 2 * n }), (ui::Point { -1, 2 * unit }));
        }
    }
}

TEST(ZoomMapping, TheLayoutsOwnSizeChangesNothing)
{
    for (const Zoom layout : { Zoom(), Zoom(kRange), Zoom(kRange).larger().smaller() }) {
        EXPECT_TRUE(layout.isLayout());
        EXPECT_EQ(layout.factor(), 1.0);
        for (int l = -5; l < 1100; ++l) {
            ASSERT_EQ(layout.toPixels(l), l);
            ASSERT_EQ(layout.toLayout(l), l);
        }
        const ui::Font f { "Calibri", 21, true, true, ui::clGreen };
        EXPECT_EQ(layout.font(f), f);
    }
    // Without a range of its own a form shows only the layout's size.
    EXPECT_EQ(Zoom().larger(), Zoom());
    EXPECT_EQ(Zoom().smaller(), Zoom());
}

TEST(ZoomMapping, FontsAreRoundedDownAndNeverVanish)
{
    const ui::Font f { "Calibri", 21, true, true, ui::clGreen };
    EXPECT_EQ(Zoom(kRange, 14).font(f).height, 19); // 19.6
    EXPECT_EQ(Zoom(kRange, 12).fontHeight(11), 8); // 8.8: the window's font at the smallest
    EXPECT_EQ(Zoom(kRange, 30).fontHeight(11), 22);
    EXPECT_EQ(Zoom(kRange, 12).fontHeight(1), 1);
}

TEST(ZoomMapping, StepsStayInsideTheRange)
{
    Zoom z(kRange);
    for (int i = 0; i < 40; ++i)
        z = z.larger();
    EXPECT_EQ(z.cell(), kRange.largestCell);
    for (int i = 0; i < 40; ++i)
        z = z.smaller();
    EXPECT_EQ(z.cell(), kRange.smallestCell);
    EXPECT_TRUE(z.isSmallest());
    EXPECT_EQ(z.layout(), Zoom(kRange));
}

// The window of the layout with a menu bar of 18 and a frame of 2 x 23.
ui::Size layoutWindow(Zoom z)
{
    return { z.toPixels(1051) + 2, z.toPixels(762) + 18 + 23 };
}

TEST(WindowPlacement, TheLargestZoomThatFitsTheFreeArea)
{
    struct Case {
        ui::Size available;
        int cell;
    };
    const std::vector<Case> cases = {
        { { 3840, 2400 }, 15 }, // never larger than the layout by itself
        { { 1920, 1200 }, 15 }, { { 1920, 1032 }, 15 }, // 1920 x 1080 with a taskbar
        { { 1366, 768 }, 14 }, { { 1366, 740 }, 13 }, // with a panel
        { { 1280, 720 }, 13 }, { { 1280, 660 }, 12 }, // with two panels
        { { 1024, 600 }, kRange.smallestCell }, // too small at any zoom
        { { 0, 0 }, kRange.smallestCell },
        { { 900, 2000 }, 12 }, // a portrait screen: the width decides
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::fittingZoom(kRange, c.available, layoutWindow).cell(), c.cell)
            << c.available.width << "x" << c.available.height;
    // A range that allows only the layout's size keeps it.
    EXPECT_TRUE(ui::fittingZoom({ 15, 15, 30 }, { 0, 0 }, layoutWindow).isLayout());
}

// A screen of higher resolution asks for larger cells; the free area may
// still take fewer.
TEST(WindowPlacement, TheResolutionsZoomAsFarAsTheFreeAreaTakesIt)
{
    struct Case {
        int dotsPerInch;
        int wanted;
        ui::Size available;
        int fitted;
    };
    const std::vector<Case> cases = {
        { 96, 15, { 1920, 1032 }, 15 }, { 0, 15, { 1920, 1032 }, 15 }, // unknown: the layout's own
        { 120, 19, { 2560, 1400 }, 19 }, // 18.75 rounds up
        { 144, 23, { 2880, 1760 }, 23 }, // 22.5: halves upwards
        { 144, 23, { 1920, 1032 }, 19 }, // at 150 % on a small screen
        { 192, 30, { 3840, 2110 }, 30 }, { 288, 30, { 5760, 3200 }, 30 }, // never beyond the range
        { 72, 12, { 1920, 1032 }, 12 }, // nor below it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dotsPerInch);
        const Zoom wanted = ui::zoomForResolution(kRange, c.dotsPerInch);
        EXPECT_EQ(wanted.cell(), c.wanted);
        EXPECT_EQ(ui::fittingZoom(wanted, c.available, layoutWindow).cell(), c.fitted);
    }
}

TEST(WindowPlacement, MovedAsLittleAsNeededToLieInside)
{
    struct Case {
        ui::Rect frame;
        ui::Rect available;
        ui::Point placed;
    };
    const std::vector<Case> cases = {
        { { 200, 146, 1053, 821 }, { 0, 0, 1920, 1200 }, { 200, 146 } }, // fits: stays
        { { 200, 146, 985, 752 }, { 0, 0, 1366, 768 }, { 200, 16 } }, // up just enough
        { { 200, 146, 985, 752 }, { 0, 28, 1366, 740 }, { 200, 28 } }, // below a top panel
        { { -50, -20, 400, 300 }, { 0, 0, 1366, 768 }, { 0, 0 } }, // off the top-left
        { { 1200, 600, 400, 300 }, { 0, 0, 1366, 768 }, { 966, 468 } }, // off the bottom-right
        { { 200, 146, 845, 651 }, { 0, 0, 1024, 600 }, { 179, 0 } }, // too high: top on the area
        { { 200, 146, 2000, 1500 }, { 1920, 0, 1366, 768 }, { 1920, 0 } }, // too large: top-left
    };
    for (const Case& c : cases) {
        const ui::Point placed = ui::placeInside(c.frame, c.available);
        EXPECT_EQ(placed, c.placed) << c.frame.left << "," << c.frame.top << " in "
                                    << c.available.width << "x" << c.available.height;
    }
}

} // namespace

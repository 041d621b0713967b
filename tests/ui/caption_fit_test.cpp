// A caption keeps every letter at every zoom: the next smaller whole pixel
// height where its ink would not fit, and its ink moved inside the box.
#include "ui/caption_fit.h"

#include <gtest/gtest.h>

namespace {

// A line whose hinted width grows faster than its height at small sizes,
// as GDI's whole-pixel advances do: 9 pixels per unit of height, and one
// more for every height below 11.
ui::TextInk hinted(int height)
{
    const int width = 9 * height + (height < 11 ? 11 - height : 0);
    return { 0, 0, width - 1, height + 2 };
}

TEST(CaptionFit, TakesTheNextSmallerWholeHeightThatFits)
{
    struct Case {
        int height;
        ui::Size box;
        int fitted;
    };
    for (const Case& c : {
             Case { 11, { 102, 17 }, 11 }, // 99 pixels wide: as the zoom gives it
             Case { 10, { 95, 16 }, 10 }, Case { 10, { 90, 16 }, 9 }, // 91 wide at 10
             Case { 8, { 60, 14 }, 6 }, // 75, then 67, then 59
             Case { 8, { 50, 14 }, 6 }, // no smaller than the smallest
             Case { 12, { 200, 10 }, 7 }, // too tall until 7
         }) {
        EXPECT_EQ(ui::fitCaption(c.height, c.box, hinted).height, c.fitted)
            << c.height << " in " << c.box.width << " x " << c.box.height;
    }
}

TEST(CaptionFit, InkOverAnEdgeIsMovedBackInside)
{
    const auto italic = [](int) { return ui::TextInk { -2, 1, 40, 12 }; };
    EXPECT_EQ(ui::fitCaption(12, { 60, 17 }, italic).offset, (ui::Point { 2, 0 }));
    const auto overhang = [](int) { return ui::TextInk { 1, 0, 61, 12 }; };
    EXPECT_EQ(ui::fitCaption(12, { 62, 17 }, overhang).offset, (ui::Point { 0, 0 }));
    EXPECT_EQ(ui::shiftInside(3, 64, 63), -2);
    EXPECT_EQ(ui::shiftInside(-3, 10, 63), 3);
    EXPECT_EQ(ui::shiftInside(-3, 62, 63), 0); // no room after: kept
    EXPECT_EQ(ui::fitCaption(12, { 60, 17 }, [](int) { return ui::TextInk {}; }).height, 12);
}

} // namespace

// What a view smaller than its layout scrolls to, to show a cell or a control.
#include "ui/scroll_into_view.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollIntoView, ScrollsAsLittleAsNeededAndNeverBeyondTheArea)
{
    // A view of 100 x 50 on an area of 300 x 200.
    const ui::Size view { 100, 50 };
    // The offset can go no further than area less view: 300 - 100 = 200 across and 200 - 50 = 150
    // down.
    const ui::Size area { 300, 200 };
    struct Case {
        const char* what;
        ui::Point offset;
        ui::Rect target;
        ui::Point expected;
    };
    // Both axes are worked out separately. A target at 90 and 10 high ends at 100, less the view's
    // 50 gives 50. One at 310 across would ask for 320 - 100 = 220 and is held at 200. For the
    // target wider than the view, its left edge at 40 wins over its right, which would ask for 90.
    const Case cases[] = {
        { "in view: nothing moves", { 20, 10 }, { 30, 20, 10, 10 }, { 20, 10 } },
        { "just in view at the bottom-right", { 0, 0 }, { 90, 40, 10, 10 }, { 0, 0 } },
        { "below: its bottom to the view's", { 0, 0 }, { 30, 90, 10, 10 }, { 0, 50 } },
        { "right: its right to the view's", { 0, 0 }, { 150, 20, 10, 10 }, { 60, 0 } },
        { "above and left: its top-left to the view's", { 100, 100 }, { 30, 20, 10, 10 },
            { 30, 20 } },
        { "partly out at the bottom", { 0, 0 }, { 30, 45, 10, 10 }, { 0, 5 } },
        { "the last cell: to the end", { 0, 0 }, { 290, 190, 10, 10 }, { 200, 150 } },
        { "larger than the view: its top-left", { 0, 0 }, { 40, 60, 150, 80 }, { 40, 60 } },
        { "beyond the area: only to the area's end", { 0, 0 }, { 310, 210, 10, 10 }, { 200, 150 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::scrolledToShow(c.offset, view, area, c.target), c.expected) << c.what;
}

TEST(ScrollIntoView, AViewAsLargeAsTheAreaNeverScrolls)
{
    EXPECT_EQ(ui::scrolledToShow({ 0, 0 }, { 300, 200 }, { 300, 200 }, { 290, 190, 10, 10 }),
        (ui::Point { 0, 0 }));
    // An offset left over from a smaller view goes back to 0 once the area fits.
    EXPECT_EQ(ui::scrolledToShow({ 5, 5 }, { 400, 300 }, { 300, 200 }, { 10, 10, 10, 10 }),
        (ui::Point { 0, 0 }));
    // A view without any size also gives 0, not an offset towards the target.
    EXPECT_EQ(ui::scrolledToShow({ 5, 5 }, { 0, 0 }, { 300, 200 }, { 10, 10, 10, 10 }),
        (ui::Point { 0, 0 }));
}

} // namespace

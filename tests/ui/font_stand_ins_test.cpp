/*
 * Checks the font substitution as a plain lookup from face name to face name, in which an unlisted
 * or empty name comes back unchanged.
 */
#include "ui/font_stand_ins.h"

#include <gtest/gtest.h>

namespace {

TEST(FontStandInsTest, TheLayoutsFacesHaveMetricCompatibleStandIns)
{
    const std::pair<const char*, const char*> cases[] = {
        { "MS Sans Serif", "Liberation Sans" },
        { "Calibri", "Carlito" },
        { "Bookman Old Style", "URW Bookman" },
        // Any other face is shown as itself.
        { "DejaVu Sans", "DejaVu Sans" },
        { "", "" },
    };
    for (const auto& [face, standIn] : cases)
        EXPECT_EQ(ui::fontStandIn(face), standIn) << face;
}

} // namespace

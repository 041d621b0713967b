#include "ui/mnemonic.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* caption;
    const char* reads;
    char32_t key;
};

TEST(MnemonicTest, CaptionsReadWithoutTheirAmpersandAndNameTheirKey)
{
    const Case cases[] = {
        { "S&chließen", "Schließen", U'C' },
        { "&Öffnen...", "Öffnen...", U'Ö' },
        { "&öffnen", "öffnen", U'Ö' },
        { "Spiel &starten", "Spiel starten", U'S' },
        { "Salz && Pfeffer", "Salz & Pfeffer", 0 },
        { "A && &B", "A & B", U'B' },
        { "Ende&", "Ende", 0 },
        { "", "", 0 },
        { "&", "", 0 },
        // A broken byte sequence reads as its bytes and never past the end.
        { "&\xc3", "\xc3", 0xc3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(ui::withoutMnemonic(c.caption), c.reads);
        EXPECT_EQ(ui::mnemonicOf(c.caption), c.key);
    }
}

TEST(MnemonicTest, TypedLettersCompareInUpperCase)
{
    EXPECT_EQ(ui::upperKey(U'j'), U'J');
    EXPECT_EQ(ui::upperKey(U'ä'), U'Ä');
    EXPECT_EQ(ui::upperKey(U'÷'), U'÷');
    EXPECT_EQ(ui::upperKey(U'ß'), U'ß');
    EXPECT_EQ(ui::upperKey(U'7'), U'7');
}

} // namespace

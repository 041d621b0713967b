/*
 * Checks how the ampersands in a caption are read: one marks the letter after it as the access
 * key, two stand for a real ampersand, and one at the end is dropped. The whole text, the key and
 * the three parts cut round it are compared for the same captions, so the functions must agree
 * with each other.
 */
#include "ui/mnemonic.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* caption;
    const char* reads;
    // In upper case whatever the caption has; 0 where it names no key.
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
        // Cut round the key, the parts read as the caption does.
        const ui::MnemonicParts parts = ui::mnemonicParts(c.caption);
        EXPECT_EQ(parts.before + parts.key + parts.after, c.reads);
        EXPECT_EQ(parts.key.empty(), c.key == 0);
    }
}

TEST(MnemonicTest, PartsCutRoundTheKeysWholeLetter)
{
    const ui::MnemonicParts close = ui::mnemonicParts("S&chließen");
    EXPECT_EQ(close.before, "S");
    EXPECT_EQ(close.key, "c");
    EXPECT_EQ(close.after, "hließen");
    // The doubled ampersands become single in the parts on both sides of the key.
    const ui::MnemonicParts open = ui::mnemonicParts("A && &Öffnen && zu");
    EXPECT_EQ(open.before, "A & ");
    EXPECT_EQ(open.key, "Ö");
    EXPECT_EQ(open.after, "ffnen & zu");
}

TEST(MnemonicTest, TypedLettersCompareInUpperCase)
{
    EXPECT_EQ(ui::upperKey(U'j'), U'J');
    EXPECT_EQ(ui::upperKey(U'ä'), U'Ä');
    // ÷ (0xF7) stands among small letters that lie 0x20 above their capitals; taking 0x20 off
    // would turn it into ×.
    EXPECT_EQ(ui::upperKey(U'÷'), U'÷');
    EXPECT_EQ(ui::upperKey(U'ß'), U'ß');
    EXPECT_EQ(ui::upperKey(U'7'), U'7');
}

} // namespace

/*
 * Pins down how decimal text becomes a 32-bit integer, how a text is stepped by a delta, and the
 * exact German messages of both kinds of refusal. Text that is no 32-bit decimal raises
 * ConvertError, while a valid number whose step leaves the range raises OverflowError. The cases
 * share no state and need no order.
 */
#include "runtime/convert.h"
#include "runtime/error.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Convert, TextToIntAcceptsDecimalsWithinThirtyTwoBits)
{
    struct Case {
        const char* text;
        int value;
    };
    // Leading zeros neither switch to octal nor count towards a length limit: only the value must
    // fit, so 42 behind twenty zeros passes.
    for (const Case& c :
        { Case { "0", 0 }, Case { "007", 7 }, Case { "2025", 2025 }, Case { "-1", -1 },
            Case { "+5", 5 }, Case { "2147483647", INT_MAX }, Case { "-2147483648", INT_MIN },
            Case { "-0", 0 }, Case { "00000000000000000000042", 42 } }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runtime::textToInt(c.text), c.value);
    }
}

TEST(Convert, TextToIntRefusesEverythingElseWithTheGermanMessage)
{
    // The two ten-digit numbers lie one past either end of the range; the last entry is a
    // full-width digit, which is not ASCII.
    for (const char* text : { "", "-", "+", " 1", "1 ", "1.0", "0x10", "$10", "1e3", "abc",
             "2147483648", "-2147483649", "99999999999999999999", "--1", "１" }) {
        SCOPED_TRACE(text);
        try {
            runtime::textToInt(text);
            ADD_FAILURE() << "accepted";
        } catch (const runtime::ConvertError& e) {
            EXPECT_EQ(
                std::string(e.what()), std::string("'") + text + "' ist kein gültiger Integerwert");
        }
    }
}

// A counter's text, however long, goes into the message cut to 60
// characters, never inside a character.
TEST(Convert, TheMessageCutsALongTextToSixtyCharacters)
{
    const std::string sixty(60, '7');
    struct Case {
        std::string text;
        std::string shown;
    };
    // The limit counts characters, not UTF-8 bytes: 59 letters and "€" are 60 characters in 62
    // bytes and stay whole, while "öö" makes 61, so the second "ö" gives way to the ellipsis.
    for (const Case& c : { Case { sixty, sixty }, Case { sixty + "x", sixty + "…" },
             Case { std::string(16 << 20, '7'), sixty + "…" },
             Case { std::string(59, 'a') + "öö", std::string(59, 'a') + "ö…" },
             Case { std::string(59, 'a') + "€", std::string(59, 'a') + "€" } }) {
        SCOPED_TRACE(c.shown);
        try {
            runtime::addToText(c.text, 1);
            ADD_FAILURE() << "accepted";
        } catch (const runtime::ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.shown + "' ist kein gültiger Integerwert");
        }
    }
}

TEST(Convert, AddToTextStepsAndRefusesToLeaveThirtyTwoBits)
{
    EXPECT_EQ(runtime::addToText("2025", -1), "2024");
    EXPECT_EQ(runtime::addToText("007", 1), "8");
    EXPECT_EQ(runtime::addToText("-1", 1), "0");
    EXPECT_EQ(runtime::addToText("2147483646", 1), "2147483647");
    // The stray "x" makes this a conversion error, not an overflow.
    EXPECT_THROW(runtime::addToText("2147483647x", 1), runtime::ConvertError);
    struct Case {
        const char* text;
        int delta;
        const char* message;
    };
    // The message shows the parsed number, so "+02147483647" loses its sign and zero, and a
    // negative delta appears as a minus and its magnitude.
    for (const Case& c :
        { Case { "2147483647", 1, "2147483647 + 1 liegt außerhalb des Integerbereichs" },
            Case { "+02147483647", 1, "2147483647 + 1 liegt außerhalb des Integerbereichs" },
            Case { "-2147483648", -1, "-2147483648 - 1 liegt außerhalb des Integerbereichs" },
            Case { "-2147483647", -2, "-2147483647 - 2 liegt außerhalb des Integerbereichs" } }) {
        SCOPED_TRACE(c.text);
        try {
            runtime::addToText(c.text, c.delta);
            ADD_FAILURE() << "stepped";
        } catch (const runtime::OverflowError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // INT_MIN has no positive counterpart in an int, so negating it before printing would
    // overflow.
    EXPECT_EQ(runtime::intToText(INT_MIN), "-2147483648");
}

} // namespace

/*
 * Checks the conversion between code page 1252 and UTF-8 in both directions. All 256 bytes go
 * through a round trip and are compared with iconv as an independent reference, then fixed strings
 * cover reuse of the output string and input that has no counterpart in the code page.
 */
#include "runtime/cp1252.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <set>
#include <string>

namespace {

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    runtime::cp1252ToUtf8(bytes, out);
    return out;
}

std::string byte(int b)
{
    // The count constructor keeps byte 0 as a string of length one; built from a C string it would
    // be empty.
    return std::string(1, char(b));
}

// What the C library's converter makes of one byte; empty where it knows
// no character for it.
std::string iconvToUtf8(int b)
{
    iconv_t cd = ::iconv_open("UTF-8", "CP1252");
    EXPECT_NE(cd, iconv_t(-1));
    char in = char(b);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const bool ok = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1);
    ::iconv_close(cd);
    // iconv has moved outPtr past the last byte written, so byte 0 yields one NUL character and
    // isn't mistaken for a failure.
    return ok ? std::string(out, outPtr) : std::string();
}

TEST(Cp1252, EveryByteIsOneCharacterAndComesBack)
{
    std::set<std::string> seen;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string text = toUtf8(byte(b));
        // insert reports false for a text seen before, so two bytes sharing one character fail
        // here.
        EXPECT_TRUE(seen.insert(text).second);
        EXPECT_EQ(runtime::utf8ToCp1252(text), byte(b));
    }
}

TEST(Cp1252, AgreesWithTheCLibraryAndKeepsTheFiveUnassignedBytes)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string expected = iconvToUtf8(b);
        if (!expected.empty()) {
            EXPECT_EQ(toUtf8(byte(b)), expected);
            continue;
        }
        // 0x81, 0x8D, 0x8F, 0x90, 0x9D: the C1 control of the same number.
        EXPECT_TRUE(b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D);
        // U+0080 to U+00BF encode as 0xC2 and the same number: 0x81 becomes C2 81.
        EXPECT_EQ(toUtf8(byte(b)), std::string({ char(0xC2), char(b) }));
    }
    EXPECT_EQ(runtime::utf8ToCp1252("Diese Datei gehört"), "Diese Datei geh\xF6rt");
}

TEST(Cp1252, ConvertingIntoAStringReplacesWhatItHeld)
{
    std::string out = "a line longer than the next ones, and its storage";
    runtime::cp1252ToUtf8("geh\xF6rt", out);
    EXPECT_EQ(out, "gehört");
    runtime::cp1252ToUtf8("rot", out);
    EXPECT_EQ(out, "rot");
    runtime::cp1252ToUtf8("", out);
    EXPECT_EQ(out, "");
}

TEST(Cp1252, TextTheCodePageLacksOrBrokenUtf8BecomesQuestionMarks)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string bytes;
    };
    for (const Case& c : {
             // One mark per whole character, so these six bytes give two; broken sequences below
             // give one per byte.
             Case { "not in the code page", "日本", "??" },
             Case { "outside the basic plane", "\xF0\x9F\x98\x80", "?" },
             Case { "a C1 control the code page replaced", "\xC2\x80", "?" },
             Case { "cut off", "a\xE2\x82", "a??" },
             Case { "a lone continuation byte", "\x80x", "?x" },
             Case { "an overlong LF", "\xC0\x8A", "??" },
             Case { "an overlong CR in three bytes", "\xE0\x80\x8D", "???" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runtime::utf8ToCp1252(c.utf8), c.bytes);
    }
}

} // namespace

// Which names Windows takes for its devices rather than for files.
#include "runtime/device_name.h"
#include "runtime/error.h"

#include <gtest/gtest.h>

namespace {

// Checks a pure name lookup through a table of names and expected devices, then the exception that
// turns such a name down. The two tests share no state: the second passes the device in itself
// instead of looking it up.
TEST(DeviceName, TheStemNamesTheDeviceWhateverItsCaseExtensionAndTrailingDots)
{
    struct Case {
        const char* name;
        const char* device; // "" for a file's name
    };
    // Only the last path component counts, cut at its first dot and without trailing spaces: "aux
    // .txt" gives "aux ", then AUX, and "prn.tar.gz" gives PRN. A folder called con or nul is
    // therefore no match, and ".con" has an empty stem.
    for (const Case& c : {
             Case { "CON", "CON" },
             Case { "con", "CON" },
             Case { "CON.txt", "CON" },
             Case { "Con.TXT", "CON" },
             Case { "nul", "NUL" },
             Case { "prn.tar.gz", "PRN" },
             Case { "aux .txt", "AUX" },
             Case { "com1.txt.", "COM1" },
             Case { "COM9", "COM9" },
             Case { "lpt5.txt  ", "LPT5" },
             Case { "nul.", "NUL" },
             Case { "con:", "CON" },
             Case { "COM\xC2\xB9.txt", "COM\xC2\xB9" },
             Case { "C:\\Spiele\\con.txt", "CON" },
             Case { "C:/Spiele/Lpt1.txt", "LPT1" },
             Case { "\\\\server\\share\\aux", "AUX" },
             Case { "C:nul.txt", "NUL" },
             // Files' names that only look alike.
             Case { "", "" },
             Case { "CONSOLE.txt", "" },
             Case { "com10.txt", "" },
             Case { "com0.txt", "" },
             Case { "lpt", "" },
             Case { "xcon.txt", "" },
             Case { "spiel con.txt", "" },
             Case { ".con", "" },
             Case { "con\\spiel.txt", "" },
             Case { "/home/a/nul/spiel.txt", "" },
             Case { "Größte Prüfung.txt", "" },
         }) {
        // The quotes make trailing spaces and the empty name visible in a failure message.
        EXPECT_EQ(runtime::windowsDeviceName(c.name), c.device) << '"' << c.name << '"';
    }
}

TEST(DeviceName, TheRefusalSaysWhy)
{
    // The refusal arrives as an exception, so a normal return must reach FAIL.
    try {
        runtime::refuseDeviceName("C:\\Spiele\\CON.txt", "CON");
        FAIL() << "no refusal";
    } catch (const runtime::FileError& e) {
        // The whole text is compared, with path and device exactly as passed in.
        EXPECT_STREQ(e.what(),
            "Datei C:\\Spiele\\CON.txt kann nicht verwendet werden: CON ist unter Windows der "
            "Name eines Geräts, nicht einer Datei, auch mit einer Endung. Bitte einen anderen "
            "Namen wählen");
    }
}

} // namespace

#include "ui/default_extension.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultExtension, CompletesNamesWithoutARealExtension)
{
    struct Case {
        const char* typed;
        const char* chosen;
    };
    for (const Case& c : {
             Case { "/home/a/spiel", "/home/a/spiel.txt" },
             // A date or a number after the last dot is no extension.
             Case { "/home/a/Spielstand 22.12.2026", "/home/a/Spielstand 22.12.2026.txt" },
             Case { "/home/a/Runde 3.5", "/home/a/Runde 3.5.txt" },
             Case { "/home/a/spiel. 2", "/home/a/spiel. 2.txt" },
             Case { "/home/a/spiel.", "/home/a/spiel.txt" },
             // Only the last path component counts.
             Case { "/home/a.b/spiel", "/home/a.b/spiel.txt" },
             Case { "spiel", "spiel.txt" },
             // A letter after the last dot makes a real extension: kept.
             Case { "/home/a/spiel.txt", "/home/a/spiel.txt" },
             Case { "/home/a/Spiel.TXT", "/home/a/Spiel.TXT" },
             Case { "/home/a/spiel.dat", "/home/a/spiel.dat" },
             Case { "/home/a/spiel.mp3", "/home/a/spiel.mp3" },
             Case { "/home/a/Stand 22.12.2026.txt", "/home/a/Stand 22.12.2026.txt" },
             Case { "/home/a/spiel.ä", "/home/a/spiel.ä" },
             Case { "/home/a/.spiele", "/home/a/.spiele" },
             // Nothing to complete.
             Case { "", "" },
             Case { "/home/a/", "/home/a/" },
         }) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ui::withDefaultExtension(c.typed, "txt"), c.chosen);
    }
    EXPECT_EQ(ui::withDefaultExtension("/home/a/spiel", ""), "/home/a/spiel");
}

#ifdef _WIN32
// Windows ends a folder with either slash and a drive with a colon: a dot in
// a folder's name is no extension of the file.
TEST(DefaultExtension, WindowsNamesEndTheirFoldersWithEitherSlash)
{
    struct Case {
        const char* typed;
        const char* chosen;
    };
    for (const Case& c : {
             Case { "C:\\Spiele.alt\\spiel", "C:\\Spiele.alt\\spiel.txt" },
             Case { "C:\\Spiele\\spiel.txt", "C:\\Spiele\\spiel.txt" },
             Case { "C:/Spiele.alt/spiel", "C:/Spiele.alt/spiel.txt" },
             Case { "D:spiel", "D:spiel.txt" },
             Case { "\\\\server\\a.b\\Stand 22.12.2026", "\\\\server\\a.b\\Stand 22.12.2026.txt" },
             Case { "C:\\Spiele\\", "C:\\Spiele\\" },
         }) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ui::withDefaultExtension(c.typed, "txt"), c.chosen);
    }
}
#endif

} // namespace

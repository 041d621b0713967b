// A desktop without paths: a memo reads and writes the files its dialogs
// hand out as bytes, with the run-time library's encoding and line rules.
#include "runtime/error.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/headless_desktop.h"
#include "ui/memo.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class FileBytesTest : public testing::Test {
protected:
    void SetUp() override
    {
        desktop.bytesOnly = true;
        ui::Application::instance().setDesktop(&desktop);
    }
    void TearDown() override { ui::Application::instance().setDesktop(nullptr); }

    ui::HeadlessDesktop desktop;
    ui::Memo memo { nullptr };
};

TEST_F(FileBytesTest, SavesAndLoadsThroughTheDesktopsFiles)
{
    memo.add("Größe");
    memo.add("");
    memo.add("zwei");
    memo.saveToFile("spiel.txt");
    EXPECT_EQ(desktop.memoryFiles.files["spiel.txt"],
        "Gr\xF6\xDF"
        "e\r\n\r\nzwei\r\n");
    EXPECT_TRUE(ui::fileExists("spiel.txt"));
    EXPECT_FALSE(ui::fileExists("fehlt.txt"));

    // CR LF, a lone LF and a lone CR each end a line; the last may lack one.
    desktop.memoryFiles.files["fremd.txt"] = "eins\ncaf\xE9\rdrei\r\nvier";
    memo.loadFromFile("fremd.txt", { .maxLines = 10, .maxBytes = 100 });
    EXPECT_EQ(memo.lines(), (std::vector<std::string> { "eins", "café", "drei", "vier" }));
    memo.loadFromFile("fremd.txt", { .maxLines = 2, .maxBytes = 100 });
    EXPECT_EQ(memo.lines(), (std::vector<std::string> { "eins", "café" }));
}

TEST_F(FileBytesTest, TheReadLimitsHoldAsForAPath)
{
    desktop.memoryFiles.files["gross.txt"] = std::string(50, 'x') + "\r\nkurz\r\n";
    struct Case {
        runtime::TextFileLimits limits;
        std::size_t lines;
    };
    for (const Case& c : {
             Case { { .maxLines = 5, .maxBytes = 58 }, 2 },
             Case { { .maxLines = 5, .maxBytes = 57 }, 0 },
             // Only the lines taken count, up to the first line end.
             Case { { .maxLines = 1, .maxBytes = 52 }, 1 },
             Case { { .maxLines = 1, .maxBytes = 51 }, 1 },
             Case { { .maxLines = 1, .maxBytes = 50 }, 0 },
         }) {
        SCOPED_TRACE(c.limits.maxBytes);
        memo.add("alt");
        memo.loadFromFile("gross.txt", c.limits);
        EXPECT_EQ(memo.lineCount(), c.lines);
    }
}

TEST_F(FileBytesTest, AMissingFileIsTheRunTimesError)
{
    memo.add("bleibt");
    try {
        memo.loadFromFile("fehlt.txt", { .maxLines = 5, .maxBytes = 100 });
        ADD_FAILURE() << "no error";
    } catch (const runtime::FileError& e) {
        EXPECT_STREQ(e.what(), "Datei fehlt.txt kann nicht geöffnet werden");
    }
    EXPECT_EQ(memo.lines(), std::vector<std::string> { "bleibt" });
}

} // namespace

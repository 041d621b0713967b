// Names that Windows gives to its devices are refused by the file dialogs
// before any question, and nothing of the game or on disk changes.
#include "app/module_state.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "tests/support/temp_dir.h"
#include "ui/input.h"

#include <optional>
#include <string>

using testing_support::captureState;
using testing_support::GameFixture;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Each test starts from a running game with one shot fired, on a desktop that applies the Windows
// device names. A click passes a typed path through the file dialog, and the tests then compare
// the error text, the remembered name and the captured game state.
class DeviceNamesTest : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        desktop.deviceNames = true; // as on Windows, wherever the test runs
        startGame(5);
        ASSERT_TRUE(press(1000));
    }

    // The answer is queued before the click, because the dialog runs during it.
    void click(ui::Control& control, const std::string& fileAnswer)
    {
        desktop.fileAnswers.push_back(fileAnswer);
        ui::sendClick(control);
    }

    TempDir dir;
};

// The path appears exactly as typed, the device in capitals without extension: "nul" is reported
// as NUL.
std::string refusal(const std::string& path, const std::string& device)
{
    return "Datei " + path + " kann nicht verwendet werden: " + device
        + " ist unter Windows der Name eines Geräts, nicht einer Datei, auch mit einer Endung."
          " Bitte einen anderen Namen wählen.";
}

TEST_F(DeviceNamesTest, SaveAsAndOpenRefuseThemBeforeAnyQuestion)
{
    struct Case {
        const char* typed;
        const char* device;
    };
    const std::string kept = dir.file("kept.txt");
    // A remembered name must exist first, so that a refusal which cleared or replaced it would
    // show.
    click(*form->Speichernunter1, kept);
    ASSERT_EQ(CurrentFileName, kept);
    for (const Case& c : {
             // Case, extension, a trailing dot and a space before the extension must not hide a
             // device: "com1.txt." still counts as COM1, "Lpt9 .txt" as LPT9.
             Case { "CON.txt", "CON" },
             Case { "nul", "NUL" },
             Case { "com1.txt.", "COM1" },
             Case { "Lpt9 .txt", "LPT9" },
         }) {
        SCOPED_TRACE(c.typed);
        // Where such a file can exist (not on Windows), the question would
        // come next.
        if (ui::kNativePathStyle != ui::PathStyle::Windows)
            writeBytes(dir.file(c.typed), "alt\r\n");
        const auto before = captureState(*form);
        for (ui::Control* command : { form->Speichernunter1, form->ffnen1 }) {
            // Cleared for each command, so the comparison below demands exactly one message from
            // each.
            desktop.errors.clear();
            click(*command, dir.file(c.typed));
            EXPECT_TRUE(desktop.questions.empty());
            EXPECT_EQ(
                desktop.errors, std::vector<std::string> { refusal(dir.file(c.typed), c.device) });
            EXPECT_EQ(CurrentFileName, kept);
            EXPECT_EQ(captureState(*form), before);
        }
        if (ui::kNativePathStyle != ui::PathStyle::Windows) {
            EXPECT_EQ(testing_support::readBytes(dir.file(c.typed)), "alt\r\n");
        }
    }
}

TEST_F(DeviceNamesTest, NamesThatOnlyLookAlikeAreFiles)
{
    // Starts with CON, but the whole name before the extension has to match.
    const std::string name = dir.file("CONSOLE.txt");
    click(*form->Speichernunter1, name);
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_EQ(CurrentFileName, name);
}

} // namespace

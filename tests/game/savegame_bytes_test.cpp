// The file commands on a desktop without paths: the dialogs hand out names,
// and the saved game's bytes go through the desktop, written and read by the
// same code as a path's.
#include "app/module_state.h"
#include "runtime/cp1252.h"
#include "savegame/writer.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "ui/input.h"
#include "ui/memo.h"

#include <optional>
#include <string>

namespace {

using testing_support::captureState;
using testing_support::GameState;

class SaveGameBytesTest : public testing_support::GameFixture {
public:
    void SetUp() override
    {
        desktop.bytesOnly = true;
        GameFixture::SetUp();
        startGame(5);
        ASSERT_TRUE(press(1000));
    }

    std::string gameBytes()
    {
        ui::Memo scratch(nullptr);
        savegame::writeGame(*form, scratch);
        std::string out;
        for (const std::string& line : scratch.lines())
            out += runtime::utf8ToCp1252(line) + "\r\n";
        return out;
    }

    void click(ui::Control& control, std::optional<std::string> fileAnswer)
    {
        desktop.fileAnswers.push_back(std::move(fileAnswer));
        ui::sendClick(control);
    }

    std::string& file(const std::string& name) { return desktop.memoryFiles.files[name]; }
};

TEST_F(SaveGameBytesTest, SavesAndOpensThroughTheDesktop)
{
    click(*form->Speichern1, "Spielstand");
    EXPECT_EQ(CurrentFileName, "Spielstand.txt");
    EXPECT_EQ(file("Spielstand.txt"), gameBytes());

    // "Speichern" writes the remembered file silently.
    ASSERT_TRUE(press(1001));
    ui::sendClick(*form->Speichern1);
    EXPECT_EQ(desktop.fileDialogsRun, 1);
    EXPECT_EQ(file("Spielstand.txt"), gameBytes());
    const GameState saved = captureState(*form);
    const std::string savedBytes = gameBytes();

    // Over a file the desktop has, only after a Yes.
    ASSERT_TRUE(press(1002));
    desktop.confirmAnswers = { false };
    click(*form->Speichernunter1, "Spielstand.txt");
    ASSERT_EQ(desktop.questions.size(), 1u);
    EXPECT_EQ(desktop.questions[0], "Die Datei Spielstand.txt existiert bereits. Überschreiben?");
    EXPECT_NE(file("Spielstand.txt"), gameBytes());

    // A new game, then the saved one back.
    ui::sendClick(*form->Button2);
    EXPECT_EQ(CurrentFileName, "");
    click(*form->ffnen1, "Spielstand.txt");
    EXPECT_EQ(CurrentFileName, "Spielstand.txt");
    // The game as saved: what the file holds comes back.
    EXPECT_EQ(gameBytes(), savedBytes);
    EXPECT_EQ(captureState(*form).counters, saved.counters);
    EXPECT_EQ(captureState(*form).player, saved.player);
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SaveGameBytesTest, AFileItCannotReadIsReportedAndChangesNothing)
{
    const GameState before = captureState(*form);
    click(*form->ffnen1, "fehlt.txt");
    EXPECT_EQ(
        desktop.errors, std::vector<std::string> { "Datei fehlt.txt kann nicht geöffnet werden." });
    EXPECT_EQ(captureState(*form), before);

    // Not a saved game: dropped without a word.
    file("fremd.txt") = "nur\r\nText\r\n";
    click(*form->ffnen1, "fremd.txt");
    EXPECT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(captureState(*form), before);
}

} // namespace

// The file commands on Windows' own file calls: names of any letters, a file
// marked read-only, a file another program is saving or holds open without
// sharing, and paths past MAX_PATH.

#include "app/module_state.h"
#include "runtime/cp1252.h"
#include "runtime/win32_file.h"
#include "savegame/writer.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "tests/support/temp_dir.h"
#include "ui/input.h"

#include <optional>
#include <string>

using runtime::win32::Handle;
using testing_support::captureState;
using testing_support::GameFixture;
using testing_support::GameState;
using testing_support::TempDir;

namespace {

// Uses EXPECT_TRUE because GoogleTest's ASSERT macros return without a value and so do not compile
// in a function that returns one. A failed conversion marks the test as failed and the test runs
// on.
std::wstring wide(const std::string& utf8)
{
    std::wstring out;
    EXPECT_TRUE(runtime::win32::toWide(utf8, out)) << utf8;
    return out;
}

// Grants every kind of sharing, so the open handle by itself keeps nobody from reading, writing,
// renaming or deleting the file. Only an existing file is opened; a missing one gives a handle
// that is not valid.
Handle openShared(const std::string& path)
{
    return Handle(::CreateFileW(wide(path).c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The bytes of a file found by its UTF-16 name.
std::string bytesOf(const std::string& path)
{
    const Handle file = openShared(path);
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    // Ends at the end of the file or at the first failed read. A file that cannot be opened gives
    // an empty string, just as an empty file does, so a comparison proves something only against
    // bytes that are not empty.
    while (file.valid() && ::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    return bytes;
}

class SaveGameCommandsWin32Test : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        startGame(5);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a game
        // that did not get this far.
        ASSERT_TRUE(press(1000));
    }

    std::string file(const std::string& name) const
    {
        // Goes through UTF-16, since a narrow string from the path would depend on the code page
        // and could lose letters.
        return runtime::win32::toUtf8(dir.path().wstring()) + "\\" + name;
    }

    // Builds the bytes a save should have written: the writer's lines, each turned from UTF-8 into
    // code page 1252 and ended with CR LF. It takes the game as it is at the call, so compare
    // before the game changes again.
    std::string gameBytes()
    {
        ui::Memo scratch(nullptr);
        savegame::writeGame(*form, scratch);
        std::string out;
        for (const std::string& line : scratch.lines())
            out += runtime::utf8ToCp1252(line) + "\r\n";
        return out;
    }

    void click(ui::Control& control, std::optional<std::string> fileAnswer = std::nullopt)
    {
        // The answer has to be queued before the click, because the command asks for the file name
        // while the click is handled. Buttons that ask for no file are clicked with ui::sendClick
        // directly, so that no unused answer is left for a later command.
        desktop.fileAnswers.push_back(std::move(fileAnswer));
        ui::sendClick(control);
    }

    TempDir dir;
};

TEST_F(SaveGameCommandsWin32Test, AGameSavedUnderANameWithUmlautsOpensAgain)
{
    // Code page 1252 has the umlauts, ß and € but not ŝ, so this name survives only if it reaches
    // Windows as UTF-16.
    const std::string path = file("Spielstand Größe € ŝ.txt");
    click(*form->Speichernunter1, path);
    ASSERT_EQ(desktop.errors, std::vector<std::string> {});
    EXPECT_EQ(bytesOf(path), gameBytes());
    const GameState saved = captureState(*form);

    ui::sendClick(*form->Button2); // "Spiel zurücksetzen"
    // With the remembered name gone, the check after opening shows that the open command set it
    // again.
    ASSERT_TRUE(CurrentFileName.empty());
    click(*form->ffnen1, path);
    EXPECT_EQ(captureState(*form), saved);
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SaveGameCommandsWin32Test, AFileMarkedReadOnlyIsNotWritten)
{
    const std::string path = file("schreibgeschützt.txt");
    click(*form->Speichernunter1, path);
    ASSERT_TRUE(desktop.errors.empty());
    const std::string before = bytesOf(path);
    ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    // The game goes on after the save; otherwise an unwanted write could leave the same bytes and
    // go unnoticed.
    ASSERT_TRUE(press(1001));

    ui::sendClick(*form->Speichern1); // to the remembered name, silently
    desktop.confirmAnswers.push_back(true);
    click(*form->Speichernunter1, path);
    const std::string error = "Datei " + path + " kann nicht erstellt werden.";
    // One error for each attempt: the plain save and the save under a chosen name, whose question
    // about overwriting was answered with yes.
    EXPECT_EQ(desktop.errors, (std::vector<std::string> { error, error }));
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(CurrentFileName, path);
    ::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SaveGameCommandsWin32Test, WhileAnotherProgramSavesTheFileTheGameWaitsAndLeavesIt)
{
    const std::string path = file("spiel.txt");
    click(*form->Speichernunter1, path);
    const std::string before = bytesOf(path);
    ASSERT_TRUE(press(1001));
    const GameState state = captureState(*form);
    const Handle other = openShared(path);
    // The lock belongs to this handle, which stays open to the end of the test, so both commands
    // below meet it.
    ASSERT_EQ(runtime::win32::lockFile(other.get(), true), runtime::win32::Lock::Held);

    ui::sendClick(*form->Speichern1);
    click(*form->ffnen1, path);
    EXPECT_EQ(desktop.errors,
        (std::vector<std::string> { "Datei " + path
                + " wird gerade von einem anderen Programm gespeichert und bleibt unverändert.",
            "Datei " + path + " wird gerade gespeichert und kann nicht geöffnet werden." }));
    EXPECT_EQ(bytesOf(path), before);
    // The refused open must not have touched the game in memory.
    EXPECT_EQ(captureState(*form), state);
}

TEST_F(SaveGameCommandsWin32Test, AFileHeldOpenWithoutSharingIsLeftAndSaidToBeInUse)
{
    const std::string path = file("offen.txt");
    click(*form->Speichernunter1, path);
    const std::string before = bytesOf(path);
    ASSERT_TRUE(press(1001));
    const GameState state = captureState(*form);
    // As some editors hold a file: nobody else may read, write or rename it.
    Handle other(::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Without this handle the file would be free and the commands below would simply succeed.
    ASSERT_TRUE(other.valid());

    ui::sendClick(*form->Speichern1);
    desktop.confirmAnswers.push_back(true);
    click(*form->Speichernunter1, path);
    click(*form->ffnen1, path);
    const std::string saving = "Datei " + path
        + " wird von einem anderen Programm verwendet und kann nicht gespeichert werden; sie"
          " bleibt unverändert.";
    EXPECT_EQ(desktop.errors,
        (std::vector<std::string> { saving, saving,
            "Datei " + path
                + " wird von einem anderen Programm verwendet und kann nicht geöffnet werden." }));
    EXPECT_EQ(captureState(*form), state);
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_EQ(dir.contents().size(), 1u); // nothing made beside it
    // Must come before the bytes are read: while this handle shares nothing, openShared fails and
    // bytesOf would return an empty string.
    other.close();
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(SaveGameCommandsWin32Test, PathsPastMaxPathAreSavedAndOpened)
{
    std::string folder = runtime::win32::toUtf8(dir.path().wstring());
    // Each level adds 61 characters, a backslash and a 60-character name, which keeps every single
    // name well below the limit of 255. Starting from 50, the length goes 111, 172, 233, 294, 355
    // and the loop stops.
    while (folder.size() < 300) {
        folder += "\\langer-ordnername-" + std::string(42, 'x');
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + wide(folder)).c_str(), nullptr)) << folder;
    }
    const std::string path = folder + "\\spiel.txt";
    click(*form->Speichernunter1, path);
    ASSERT_EQ(desktop.errors, std::vector<std::string> {});
    EXPECT_EQ(bytesOf("\\\\?\\" + path), gameBytes());
    ASSERT_TRUE(press(1001));
    const GameState later = captureState(*form);
    desktop.confirmAnswers.push_back(true);
    click(*form->Speichernunter1, path); // over the file: replaced beside it
    EXPECT_EQ(bytesOf("\\\\?\\" + path), gameBytes());
    // The first save found no file under the name, so only the second one asked.
    EXPECT_EQ(desktop.questions.size(), 1u);

    ui::sendClick(*form->Button2);
    click(*form->ffnen1, path);
    EXPECT_EQ(captureState(*form), later);
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_TRUE(desktop.errors.empty());
    // The tree is removed by its long names.
    for (std::string p = path; p.size() > dir.path().string().size();
         p = p.substr(0, p.find_last_of('\\'))) {
        ::DeleteFileW((L"\\\\?\\" + wide(p)).c_str());
        ::RemoveDirectoryW((L"\\\\?\\" + wide(p)).c_str());
    }
}

} // namespace

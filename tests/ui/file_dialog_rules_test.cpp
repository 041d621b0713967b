// The file dialogs' rules, as every desktop follows them.
#include "app/desktop_texts.h"
#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/file_dialog_rules.h"
#include "ui/headless_desktop.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ui::PathStyle;

// The offered name comes from fileName even when its folder is overruled: with /srv/c as the
// initial folder and /srv/b/spiel.txt as the name, the dialog opens in /srv/c and offers
// spiel.txt.
TEST(FileDialogRules, OpensInTheInitialFolderElseTheNamesElseTheLastElseTheWorkingOne)
{
    struct Case {
        const char* name;
        PathStyle style;
        const char* initialDir;
        const char* fileName;
        const char* lastFolder;
        const char* folder;
        const char* offered;
    };
    const char* work = "/home/a";
    const char* winWork = "C:\\Spiele";
    for (const Case& c :
        {
            Case { "nothing said", PathStyle::Posix, "", "", "", "/home/a", "" },
            Case { "the last dialog's", PathStyle::Posix, "", "", "/tmp/x", "/tmp/x", "" },
            Case { "the name's", PathStyle::Posix, "", "/srv/b/spiel.txt", "/tmp/x", "/srv/b",
                "spiel.txt" },
            Case { "asked for, with the name offered there", PathStyle::Posix, "/srv/c",
                "/srv/b/spiel.txt", "/tmp/x", "/srv/c", "spiel.txt" },
            Case { "a file in the root", PathStyle::Posix, "", "/spiel.txt", "", "/", "spiel.txt" },
            // A relative name is one in the working folder, as opening it
            // reads it, whatever folder the last dialog was left in.
            Case { "a bare name", PathStyle::Posix, "", "spiel.txt", "/tmp/x", "/home/a",
                "spiel.txt" },
            Case { "a relative folder", PathStyle::Posix, "", "alt/spiel.txt", "/tmp/x",
                "/home/a/alt", "spiel.txt" },
            Case { "a relative initial folder", PathStyle::Posix, "alt", "", "/tmp/x",
                "/home/a/alt", "" },
            Case { "a Windows name", PathStyle::Windows, "", "D:\\Stand\\spiel.txt", "",
                "D:\\Stand", "spiel.txt" },
            Case { "either slash", PathStyle::Windows, "", "D:/Stand/spiel.txt", "", "D:/Stand",
                "spiel.txt" },
            Case { "a drive's root", PathStyle::Windows, "", "D:\\spiel.txt", "", "D:\\",
                "spiel.txt" },
            Case { "a share", PathStyle::Windows, "", "\\\\server\\teil\\spiel.txt", "",
                "\\\\server\\teil", "spiel.txt" },
            Case { "a bare Windows name", PathStyle::Windows, "", "spiel.txt", "E:\\x",
                "C:\\Spiele", "spiel.txt" },
            Case { "a relative Windows folder", PathStyle::Windows, "", "alt\\spiel.txt", "",
                "C:\\Spiele\\alt", "spiel.txt" },
            Case { "on the working drive's root", PathStyle::Windows, "", "\\alt\\spiel.txt", "",
                "C:\\alt", "spiel.txt" },
            Case { "on another drive", PathStyle::Windows, "", "D:spiel.txt", "", "D:\\",
                "spiel.txt" },
        }) {
        SCOPED_TRACE(c.name);
        // The style is passed in rather than taken from the platform, so the Windows rows run on
        // every system.
        const ui::FileDialogStart start = ui::fileDialogStart(c.initialDir, c.fileName,
            c.lastFolder, c.style == PathStyle::Posix ? work : winWork, c.style);
        EXPECT_EQ(start.folder, c.folder);
        EXPECT_EQ(start.offeredName, c.offered);
    }
}

// An accepted dialog is remembered by its file's folder. A cancelled one is remembered by the
// folder it was left in or, when that is empty, by the folder it opened in.
TEST(FileDialogRules, RemembersTheChosenFilesFolderElseWhereTheDialogWasLeft)
{
    struct Case {
        const char* name;
        bool accepted;
        const char* chosen;
        const char* leftIn;
        const char* remembered;
    };
    for (const Case& c : {
             // The chosen file and the folder left differ here on purpose: /srv/b has to win over
             // /srv/c.
             Case { "OK", true, "/srv/b/spiel.txt", "/srv/c", "/srv/b" },
             Case { "OK on a relative name", true, "alt/spiel.txt", "", "/home/a/alt" },
             Case { "Cancel where the desktop tells", false, "", "/srv/c", "/srv/c" },
             // Win32's dialog does not tell where a cancelled one was left.
             Case { "Cancel where it cannot tell", false, "", "", "/opened" },
         }) {
        SCOPED_TRACE(c.name);
        // "/opened" is where the dialog started and "/home/a" is the working folder, which turns
        // the accepted alt/spiel.txt into /home/a/alt.
        EXPECT_EQ(ui::folderAfterDialog(
                      c.accepted, c.chosen, c.leftIn, "/opened", "/home/a", PathStyle::Posix),
            c.remembered);
    }
}

TEST(FileDialogRules, CompletesTheExtension)
{
    const std::set<std::string> existing = { "/a/ohne", "/a/Stand 22.12", "/a/brief." };
    // This lookup takes the place of the disk, so a row depends on the set above and not on the
    // machine's files.
    const auto exists = [&](const std::string& name) { return existing.count(name) > 0; };
    struct Case {
        // Only Open asks whether the name exists. /a/Stand 22.12 is in the set, yet saving it
        // still gives /a/Stand 22.12.txt, while opening keeps it as given.
        bool open;
        const char* given;
        const char* chosen;
    };
    for (const Case& c : {
             Case { false, "/a/spiel.txt", "/a/spiel.txt" },
             Case { false, "/a/Stand 22.12", "/a/Stand 22.12.txt" },
             Case { false, "/a/brief.", "/a/brief.txt" },
             // Open takes a file that exists by its name as given.
             Case { true, "/a/Stand 22.12", "/a/Stand 22.12" },
             Case { true, "/a/brief.", "/a/brief." },
             Case { true, "/a/ohne", "/a/ohne" },
             Case { true, "/a/Stand 23.12", "/a/Stand 23.12.txt" },
         }) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(ui::chosenFileName(c.open, c.given, "txt", exists, PathStyle::Posix), c.chosen);
    }
    // What the dialog itself does: a last component without any dot.
    for (const auto& [style, given, completed] : {
             // Any dot in the last component stops this completion, even one followed by a space
             // later on: "a.b c" stays, while "spiel 1" gets the extension. Dots in folder names
             // do not count.
             std::tuple { PathStyle::Posix, "/a/ohne", "/a/ohne.txt" },
             std::tuple { PathStyle::Posix, "/a.b/ohne", "/a.b/ohne.txt" },
             std::tuple { PathStyle::Posix, "/a/a.b c", "/a/a.b c" },
             std::tuple { PathStyle::Posix, "/a/", "/a/" },
             std::tuple { PathStyle::Windows, "C:\\a.b\\ohne", "C:\\a.b\\ohne.txt" },
             std::tuple { PathStyle::Windows, "C:\\a\\spiel 1", "C:\\a\\spiel 1.txt" },
             std::tuple { PathStyle::Windows, "C:\\a\\a.b c", "C:\\a\\a.b c" },
         }) {
        SCOPED_TRACE(given);
        EXPECT_EQ(ui::dialogCompletion(given, "txt", style), completed);
    }
    // With no extension to add, the name stays as it is and gains no trailing dot either.
    EXPECT_EQ(ui::dialogCompletion("/a/ohne", "", PathStyle::Posix), "/a/ohne");
}

// The desktop's part: a FileDialog through the headless desktop.
class DesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The application is one instance shared by all tests, so each test sets the texts and the
        // desktop it relies on.
        ui::Application& app = ui::Application::instance();
        app.setTexts(germanDesktopTexts());
        app.setDesktop(&desktop);
    }
    // The application outlives the fixture, so its pointer to the member desktop is cleared before
    // that desktop is destroyed.
    void TearDown() override { ui::Application::instance().setDesktop(nullptr); }

    ui::HeadlessDesktop desktop;
};

// An absolute name of the desktop's own: "/srv/b" or "C:\srv\b".
std::string native(const std::string& path)
{
    if (ui::kNativePathStyle == PathStyle::Posix)
        return path;
    // The drive makes the name absolute. Without it \srv\b would be completed with the working
    // folder's drive, and the expected folders would depend on where the test runs.
    std::string windows = "C:" + path;
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return windows;
}

TEST_F(DesktopTest, ADialogOpensWhereTheLastOneWasLeft)
{
    ui::SaveDialog save;
    save.setDefaultExt("txt");
    // One answer is queued and the save dialog uses it up. The open dialogs below find the queue
    // empty, which counts as a cancel.
    desktop.fileAnswers = { native("/srv/b/spiel") };
    ASSERT_TRUE(save.execute());
    EXPECT_EQ(save.fileName(), native("/srv/b/spiel.txt"));
    EXPECT_EQ(desktop.fileDialogs.back().title, "Speichern unter");
    EXPECT_FALSE(desktop.fileDialogs.back().open);

    ui::OpenDialog open;
    // Cancelled where it opened, and again after going elsewhere.
    EXPECT_FALSE(open.execute());
    // This dialog was never told a folder: it gets /srv/b from the desktop, which remembered it
    // from the save dialog's chosen file.
    EXPECT_EQ(desktop.fileDialogs.back().folder, native("/srv/b"));
    EXPECT_EQ(desktop.fileDialogs.back().title, "Öffnen");
    // The folder in which the next cancelled dialog is left, unlike fileAnswers, which holds the
    // files chosen.
    desktop.folderAnswers = { native("/srv/c") };
    EXPECT_FALSE(open.execute());
    EXPECT_EQ(desktop.lastFolder(), native("/srv/c"));
    // A cancel changes the desktop's last folder but not the dialog's own file name.
    EXPECT_EQ(open.fileName(), "");
    EXPECT_FALSE(open.execute());
    EXPECT_EQ(desktop.fileDialogs.back().folder, native("/srv/c"));

    // The save dialog offers its own name again, in its folder.
    desktop.fileAnswers = { std::nullopt };
    EXPECT_FALSE(save.execute());
    // The desktop's last folder is /srv/c by now, but the folder of the dialog's own file name
    // comes before it.
    EXPECT_EQ(desktop.fileDialogs.back().folder, native("/srv/b"));
    EXPECT_EQ(desktop.fileDialogs.back().offeredName, "spiel.txt");
    EXPECT_EQ(save.fileName(), native("/srv/b/spiel.txt"));
}

TEST_F(DesktopTest, BoxesAsDescribed)
{
    // Each confirm takes one answer from the front, so the third question below meets an empty
    // queue.
    desktop.confirmAnswers = { true, false };
    EXPECT_TRUE(ui::confirm("Überschreiben?"));
    EXPECT_FALSE(ui::confirm("Überschreiben?"));
    // An empty queue closes the box: its cancel button answers.
    EXPECT_FALSE(ui::confirm("Überschreiben?"));
    desktop.showError("Kaputt.");
    // Three questions and one error. The check is an ASSERT because the indexes 0 and 3 below need
    // the boxes to be there.
    ASSERT_EQ(desktop.boxes.size(), 4u);

    const ui::BoxDescription& question = desktop.boxes[0];
    EXPECT_EQ(question.title, "Bestätigung");
    EXPECT_EQ(question.icon, ui::BoxIcon::Question);
    ASSERT_EQ(question.buttons.size(), 2u);
    // The default and cancel buttons are given as indexes into buttons, hence the size check
    // before they are used.
    EXPECT_EQ(question.buttons[question.defaultButton].caption, "&Ja");
    EXPECT_EQ(question.buttons[question.cancelButton].caption, "&Nein");

    const ui::BoxDescription& error = desktop.boxes[3];
    EXPECT_EQ(error.title, "Fehler");
    EXPECT_EQ(error.text, "Kaputt.");
    EXPECT_EQ(error.icon, ui::BoxIcon::Error);
    ASSERT_EQ(error.buttons.size(), 1u);
    EXPECT_EQ(error.buttons[0].caption, "OK");
    EXPECT_EQ(desktop.errors, std::vector<std::string> { "Kaputt." });

    // This call adds a box to the list, so the references question and error taken above may no
    // longer be valid. Neither is read from here on.
    desktop.showWarning("Gespeichert, aber ungeschützt.");
    const ui::BoxDescription& warning = desktop.boxes.back();
    EXPECT_EQ(warning.title, "Warnung");
    EXPECT_EQ(warning.icon, ui::BoxIcon::Warning);
    ASSERT_EQ(warning.buttons.size(), 1u);
    EXPECT_EQ(warning.buttons[0].caption, "OK");
    EXPECT_EQ(desktop.warnings, std::vector<std::string> { "Gespeichert, aber ungeschützt." });
    // Questions are counted apart from errors and warnings: three confirms, although five boxes
    // were shown.
    EXPECT_EQ(desktop.questions.size(), 3u);
}

} // namespace

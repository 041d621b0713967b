// "Öffnen...", "Speichern", "Speichern unter..." and the two tool buttons on
// the headless desktop: which dialog and question each shows, which file it
// writes, the remembered name, and every way a file can fail them.
#include "app/module_state.h"
#include "runtime/cp1252.h"
#include "runtime/file_lock.h"
#include "runtime/file_save.h"
#include "runtime/system_calls.h"
#include "savegame/file_format.h"
#include "savegame/writer.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_state.h"
#include "tests/support/temp_dir.h"
#include "ui/input.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <map>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testing_support::captureState;
using testing_support::GameFixture;
using testing_support::GameState;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

namespace fs = std::filesystem;

std::string cannotOpen(const std::string& path)
{
    return "Datei " + path + " kann nicht geöffnet werden.";
}

std::string cannotCreate(const std::string& path)
{
    return "Datei " + path + " kann nicht erstellt werden.";
}

std::string question(const std::string& path)
{
    return "Die Datei " + path + " existiert bereits. Überschreiben?";
}

class SaveGameCommandsTest : public GameFixture {
public:
    void SetUp() override
    {
        // Copies kept aside go here rather than into the home folder.
        ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        GameFixture::SetUp();
        startGame(5);
        shoot(1000);
    }

    // For one case of a table: a new window on a desktop that remembers
    // nothing of the case before.
    void fresh()
    {
        TearDown();
        desktop = ui::HeadlessDesktop();
        SetUp();
    }

    void shoot(int k) { ASSERT_TRUE(press(k)) << "cell " << k; }

    // The file the game as it stands now would give.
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
        desktop.fileAnswers.push_back(std::move(fileAnswer));
        ui::sendClick(control);
    }
    void saveAs(const std::string& path) { click(*form->Speichernunter1, path); }
    void open(const std::string& path) { click(*form->ffnen1, path); }
    // "Speichern" with no dialog expected.
    void save() { ui::sendClick(*form->Speichern1); }

    // The game as it stands saved over path in a child that dies once a
    // few of its bytes are in the file (of two names: written in place).
    void writeIntoBufferAndKillASaveMidway(const std::string& path)
    {
        const std::string bytes = gameBytes();
        const pid_t child = ::fork();
        if (child == 0) {
            runtime::systemCalls().pwrite = [](int fd, const void* b, std::size_t n, off_t at) {
                struct stat st { };
                if (::fstat(fd, &st) == 0 && st.st_nlink == 2 && at >= 2048)
                    ::raise(SIGKILL);
                return runtime::realSystemCalls().pwrite(fd, b, std::min<std::size_t>(n, 512), at);
            };
            runtime::saveFile(path, bytes);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    TempDir dir;
    TempDir state;
};

TEST_F(SaveGameCommandsTest, FirstSaveAsksForANameLaterSavesWriteItSilently)
{
    const std::string a = dir.file("a.txt");
    const std::string b = dir.file("b.txt");

    click(*form->Speichern1, a);
    EXPECT_EQ(desktop.fileDialogsRun, 1);
    EXPECT_EQ(readBytes(a), gameBytes());
    EXPECT_EQ(CurrentFileName, a);
    EXPECT_EQ(form->Memo2->lineCount(), savegame::kLineCount); // kept until its next use

    shoot(1001);
    save();
    EXPECT_EQ(desktop.fileDialogsRun, 1);
    EXPECT_EQ(readBytes(a), gameBytes());

    saveAs(b);
    EXPECT_EQ(CurrentFileName, b);
    const std::string aBefore = readBytes(a);
    shoot(1002);
    save();
    EXPECT_EQ(desktop.fileDialogsRun, 2);
    EXPECT_EQ(readBytes(b), gameBytes());
    EXPECT_EQ(readBytes(a), aBefore);

    // Each dialog keeps the name last chosen in it, and only that one.
    EXPECT_EQ(form->SaveDialog1->fileName(), b);
    EXPECT_EQ(form->OpenDialog1->fileName(), "");
    EXPECT_TRUE(desktop.questions.empty());
    EXPECT_TRUE(desktop.errors.empty());
}

// A name ending in a date counted as having an extension: saved without
// ".txt", the game never showed in "Öffnen..." again.
TEST_F(SaveGameCommandsTest, NamesWithoutARealExtensionAreSavedWithTxt)
{
    struct Case {
        const char* typed;
        const char* saved;
    };
    for (const Case& c : { Case { "Spielstand 22.12.2026", "Spielstand 22.12.2026.txt" },
             Case { "spiel", "spiel.txt" }, Case { "spiel.dat", "spiel.dat" },
             Case { "Spiel.TXT", "Spiel.TXT" } }) {
        SCOPED_TRACE(c.typed);
        fresh();
        saveAs(dir.file(c.typed));
        EXPECT_EQ(CurrentFileName, dir.file(c.saved));
        EXPECT_EQ(form->SaveDialog1->fileName(), dir.file(c.saved));
        EXPECT_EQ(readBytes(dir.file(c.saved)), gameBytes());
        EXPECT_TRUE(desktop.errors.empty());
    }
    EXPECT_FALSE(fs::exists(dir.file("Spielstand 22.12.2026")));
}

// A game saved before, under a name that had no ".txt" added, still opens
// by the name typed; a name that opens nothing is completed.
TEST_F(SaveGameCommandsTest, OpenTakesAnExistingNameAsTyped)
{
    const std::string old = dir.file("Spielstand 21.12.2026");
    writeBytes(old, gameBytes());
    shoot(1001);
    open(old);
    EXPECT_EQ(CurrentFileName, old);
    EXPECT_TRUE(desktop.errors.empty());

    const std::string missing = dir.file("Spielstand 23.12.2026");
    open(missing);
    EXPECT_EQ(desktop.errors, std::vector<std::string> { cannotOpen(missing + ".txt") });
    EXPECT_EQ(CurrentFileName, old);
}

TEST_F(SaveGameCommandsTest, AfterOpeningSpeichernOverwritesTheOpenedFile)
{
    const std::string a = dir.file("a.txt");
    saveAs(a);
    const GameState saved = captureState(*form);
    ui::sendClick(*form->Button2);
    EXPECT_EQ(CurrentFileName, "");

    open(a);
    EXPECT_EQ(CurrentFileName, a);
    EXPECT_EQ(form->OpenDialog1->fileName(), a);
    EXPECT_EQ(form->Memo2->lineCount(), 0u);
    EXPECT_EQ(captureState(*form).counters, saved.counters);

    shoot(1001);
    save();
    EXPECT_EQ(desktop.fileDialogsRun, 2);
    EXPECT_TRUE(desktop.questions.empty());
    EXPECT_EQ(readBytes(a), gameBytes());
}

TEST_F(SaveGameCommandsTest, OverwritingAnExistingFileNeedsAYes)
{
    struct Case {
        const char* name;
        std::optional<bool> answer; // none: the box closed another way
        bool remembered; // the remembered file itself
    };
    const std::vector<Case> cases = {
        { "Ja", true, false },
        { "Nein", false, false },
        { "box closed", std::nullopt, false },
        { "Ja, the remembered file", true, true },
        { "Nein, the remembered file", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::string path = dir.file("vorhanden.txt");
        if (c.remembered) {
            fs::remove(path);
            saveAs(path);
            shoot(1001);
        } else {
            writeBytes(path, "fremd\r\n");
        }
        const std::string oldBytes = readBytes(path);
        const std::string oldName = CurrentFileName;
        desktop.questions.clear();
        if (c.answer)
            desktop.confirmAnswers.push_back(*c.answer);

        saveAs(path);
        EXPECT_EQ(desktop.questions, std::vector<std::string> { question(path) });
        if (c.answer == true) {
            EXPECT_EQ(readBytes(path), gameBytes());
            EXPECT_EQ(CurrentFileName, path);
        } else {
            EXPECT_EQ(readBytes(path), oldBytes);
            EXPECT_EQ(CurrentFileName, oldName);
        }
        EXPECT_TRUE(desktop.errors.empty());
    }
}

TEST_F(SaveGameCommandsTest, NeinBeforeTheFirstSaveKeepsAskingForAName)
{
    const std::string path = dir.file("vorhanden.txt");
    writeBytes(path, "fremd\r\n");
    desktop.confirmAnswers.push_back(false);
    click(*form->Speichern1, path);
    EXPECT_EQ(desktop.questions, std::vector<std::string> { question(path) });
    EXPECT_EQ(readBytes(path), "fremd\r\n");
    EXPECT_EQ(CurrentFileName, "");

    click(*form->Speichern1, std::nullopt);
    EXPECT_EQ(desktop.fileDialogsRun, 2);
}

TEST_F(SaveGameCommandsTest, CancelledDialogsChangeNothing)
{
    for (const bool remembered : { false, true }) {
        SCOPED_TRACE(remembered ? "with a remembered name" : "without a remembered name");
        fresh();
        if (remembered)
            saveAs(dir.file("gemerkt.txt"));
        const auto files = dir.contents();
        const GameState before = captureState(*form);
        const int dialogs = desktop.fileDialogsRun;

        for (ui::Control* command : std::initializer_list<ui::Control*> {
                 form->ffnen1, form->SpeedButton1, form->Speichernunter1 })
            click(*command, std::nullopt);
        if (!remembered) {
            click(*form->Speichern1, std::nullopt);
            click(*form->SpeedButton2, std::nullopt);
        }
        EXPECT_EQ(desktop.fileDialogsRun, dialogs + (remembered ? 3 : 5));
        EXPECT_EQ(captureState(*form), before);
        EXPECT_EQ(dir.contents(), files);
        EXPECT_TRUE(desktop.questions.empty());
        EXPECT_TRUE(desktop.errors.empty());
    }
}

TEST_F(SaveGameCommandsTest, ARefusedFileChangesNothing)
{
    const std::string remembered = dir.file("gemerkt.txt");
    saveAs(remembered);
    const std::string other = dir.file("anders.txt");
    std::string bytes = gameBytes();
    bytes[0] = 'd'; // "diese Datei ..."
    writeBytes(other, bytes);
    shoot(1001);
    const GameState before = captureState(*form);

    open(other);
    EXPECT_EQ(captureState(*form), before);
    EXPECT_TRUE(desktop.errors.empty());

    // "Speichern" still goes to the remembered file, silently.
    save();
    EXPECT_EQ(desktop.fileDialogsRun, 2);
    EXPECT_EQ(readBytes(remembered), gameBytes());
    EXPECT_EQ(readBytes(other), bytes);
}

TEST_F(SaveGameCommandsTest, ToolButtonsBehaveAsTheirMenuItems)
{
    const std::string a = dir.file("a.txt");
    click(*form->SpeedButton2, a); // no name yet: the dialog
    EXPECT_EQ(desktop.fileDialogsRun, 1);
    EXPECT_EQ(CurrentFileName, a);
    const GameState saved = captureState(*form);

    shoot(1001);
    ui::sendClick(*form->SpeedButton2); // silently to a
    EXPECT_EQ(desktop.fileDialogsRun, 1);
    EXPECT_EQ(readBytes(a), gameBytes());

    const std::string b = dir.file("b.txt");
    fs::copy_file(a, b);
    shoot(1002);
    ui::sendClick(*form->Button2);
    click(*form->SpeedButton1, b);
    GameState opened = captureState(*form);
    EXPECT_EQ(CurrentFileName, b);
    EXPECT_EQ(form->OpenDialog1->fileName(), b);
    EXPECT_NE(opened.counters, saved.counters); // the later game, one shot on
    EXPECT_EQ(opened.counters[0], "2");
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SaveGameCommandsTest, ResetForgetsTheRememberedName)
{
    const std::string a = dir.file("a.txt");
    saveAs(a);
    ui::sendClick(*form->Zurcksetzen1);
    click(*form->Speichern1, std::nullopt);
    EXPECT_EQ(desktop.fileDialogsRun, 2);

    open(a);
    ui::sendClick(*form->Button2);
    click(*form->Speichern1, std::nullopt);
    EXPECT_EQ(desktop.fileDialogsRun, 4);
}

// Both dialogs open in the folder of the game in hand; with none (at first,
// after a reset) they leave the folder to the desktop.
TEST_F(SaveGameCommandsTest, DialogsOpenInTheCurrentFilesFolder)
{
    fs::create_directory(dir.file("Spiele"));
    const std::string a = dir.file("Spiele/a.txt");
    std::vector<std::string> folders;
    desktop.afterFileDialog = [&] {
        folders.push_back(desktop.fileDialogsRun % 2 ? form->SaveDialog1->initialDir()
                                                     : form->OpenDialog1->initialDir());
    };
    saveAs(a);
    open(a);
    saveAs(a);
    ui::sendClick(*form->Button2);
    open(dir.file("fehlt.txt"));
    desktop.afterFileDialog = {};
    const std::string spiele = dir.file("Spiele");
    EXPECT_EQ(folders, (std::vector<std::string> { "", spiele, spiele, "" }));
}

TEST_F(SaveGameCommandsTest, SavingKeepsTheFilesPermissions)
{
    const std::string a = dir.file("a.txt");
    const mode_t oldMask = ::umask(022);
    saveAs(a);
    ::umask(oldMask);
    EXPECT_EQ(fs::status(a).permissions(), fs::perms(0644));

    fs::permissions(a, fs::perms(0640));
    shoot(1001);
    save();
    EXPECT_EQ(fs::status(a).permissions(), fs::perms(0640));
    EXPECT_EQ(readBytes(a), gameBytes());
    EXPECT_EQ(dir.contents().size(), 1u); // no temporary file left beside it
}

// Every save that cannot write its file: the error box, and nothing else
// changed, neither the game nor the old file nor the remembered name, and no
// temporary file left behind.
TEST_F(SaveGameCommandsTest, SaveFailures)
{
    struct Case {
        const char* name;
        // Makes the target and returns its name; empty to leave the case out.
        std::function<std::string(SaveGameCommandsTest&)> target;
        // Runs around the command, for limits that must not outlive it.
        std::function<void(const std::function<void()>&)> around = {};
    };
    auto existing = [](const char* name, mode_t mode) {
        return [=](SaveGameCommandsTest& t) {
            const std::string path = t.dir.file(name);
            writeBytes(path, "alter Spielstand\r\n");
            ::chmod(path.c_str(), mode);
            return path;
        };
    };
    const std::vector<Case> cases = {
        // The missing owner write bit refuses the file for root too.
        { "a read-only file", existing("schreibgeschuetzt.txt", 0444) },
        { "a read-only file others may write", existing("nur-andere.txt", 0466) },
        { "a folder that does not exist",
            [](SaveGameCommandsTest& t) { return t.dir.file("fehlt/spiel.txt"); } },
        { "a folder as the target",
            [](SaveGameCommandsTest& t) {
                fs::create_directory(t.dir.file("ordner.txt"));
                return t.dir.file("ordner.txt");
            } },
        { "a FIFO",
            [](SaveGameCommandsTest& t) {
                const std::string path = t.dir.file("fifo.txt");
                ::mkfifo(path.c_str(), 0644);
                return path;
            } },
        { "a device",
            [](SaveGameCommandsTest& t) {
                // Our own node of the null device; without the right to make
                // one, the machine's, which we could not replace anyway.
                const std::string path = t.dir.file("geraet.txt");
                if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
                    return path;
                return ::geteuid() == 0 ? std::string() : std::string("/dev/null");
            } },
        { "a folder that vanished after the dialog",
            [](SaveGameCommandsTest& t) {
                // Outside the folder whose contents the case compares.
                const std::string folder = t.dir.path().string() + "-weg";
                fs::create_directory(folder);
                t.desktop.afterFileDialog = [folder] { fs::remove_all(folder); };
                return folder + "/spiel.txt";
            } },
        { "a full disk", existing("voll.txt", 0644),
            [](const std::function<void()>& command) {
                // The size limit stands in for a full disk: a write past it
                // fails with EFBIG instead of raising SIGXFSZ.
                const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit old {};
                ::getrlimit(RLIMIT_FSIZE, &old);
                rlimit small = old;
                small.rlim_cur = 1000;
                ::setrlimit(RLIMIT_FSIZE, &small);
                command();
                ::setrlimit(RLIMIT_FSIZE, &old);
                std::signal(SIGXFSZ, oldHandler);
            } },
    };

    int saved = 0;
    for (const Case& c : cases) {
        for (const bool remembered : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (remembered ? ", Speichern" : ", Speichern unter"));
            fresh();
            const std::string target = c.target(*this);
            if (target.empty())
                continue;
            if (remembered)
                CurrentFileName = target;
            const auto files = dir.contents();
            const std::string oldBytes = fs::is_regular_file(target) ? readBytes(target) : "";
            const GameState before = captureState(*form);

            desktop.confirmAnswers.push_back(true);
            if (remembered && desktop.afterFileDialog) {
                // No dialog to wait for: the folder is gone before the save.
                desktop.afterFileDialog();
                desktop.afterFileDialog = {};
            }
            auto command = [&] {
                if (remembered)
                    save();
                else
                    saveAs(target);
            };
            if (c.around)
                c.around(command);
            else
                command();

            EXPECT_EQ(desktop.errors, std::vector<std::string> { cannotCreate(target) });
            EXPECT_EQ(captureState(*form), before);
            EXPECT_EQ(dir.contents(), files);
            if (fs::is_regular_file(target)) {
                EXPECT_EQ(readBytes(target), oldBytes);
            }

            // The game goes on and saves elsewhere.
            desktop.afterFileDialog = {};
            const std::string elsewhere = dir.file("anderswo-" + std::to_string(++saved) + ".txt");
            saveAs(elsewhere);
            EXPECT_EQ(desktop.errors.size(), 1u);
            EXPECT_EQ(readBytes(elsewhere), gameBytes());
            EXPECT_EQ(CurrentFileName, elsewhere);
            shoot(1001);
        }
    }
}

// Root writes into any folder whatever its mode, so for root the folder is
// a read-only file system instead, mounted in a mount namespace of a child
// process of our own, where nothing else sees it.
TEST_F(SaveGameCommandsTest, SaveIntoAFolderWithoutWriteAccess)
{
    const std::string folder = dir.file("gesperrt");
    fs::create_directory(folder);
    const std::string target = folder + "/spiel.txt";
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        saveAs(target);
        EXPECT_EQ(desktop.errors, std::vector<std::string> { cannotCreate(target) });
        EXPECT_EQ(CurrentFileName, "");
        EXPECT_FALSE(fs::exists(target));
        return;
    }

    constexpr int kNoNamespace = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
            ::_exit(kNoNamespace);
        saveAs(target);
        const bool refused = desktop.errors == std::vector<std::string> { cannotCreate(target) }
            && CurrentFileName.empty();
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace)
        GTEST_SKIP() << "running as root without the right to mount a read-only file system; "
                        "'a folder that does not exist' in SaveFailures covers the path";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save into the read-only folder was not refused";
}

// Every open that cannot read its file, and every file that is no saved game
// however large or strange: an error box for the first kind, silence for the
// second, and the game and the remembered name as they were.
TEST_F(SaveGameCommandsTest, OpenFailuresAndStrangeFiles)
{
    struct Case {
        const char* name;
        std::function<std::string(SaveGameCommandsTest&)> file; // empty to leave it out
        bool error;
    };
    auto made = [](const char* name, std::function<void(int fd)> fill) {
        return [=](SaveGameCommandsTest& t) {
            const std::string path = t.dir.file(name);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            fill(fd);
            ::close(fd);
            return path;
        };
    };
    auto put = [](int fd, const std::string& bytes) {
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    };
    constexpr off_t kGiB = off_t(1) << 30;
    const std::vector<Case> cases = {
        { "a file that does not exist",
            [](SaveGameCommandsTest& t) { return t.dir.file("fehlt.txt"); }, true },
        { "a folder",
            [](SaveGameCommandsTest& t) {
                fs::create_directory(t.dir.file("ordner.txt"));
                return t.dir.file("ordner.txt");
            },
            true },
        { "a file without read access",
            [](SaveGameCommandsTest& t) {
                if (::geteuid() == 0)
                    return std::string(); // root reads it anyway
                const std::string path = t.dir.file("gesperrt.txt");
                writeBytes(path, t.gameBytes());
                ::chmod(path.c_str(), 0);
                return path;
            },
            true },
        { "a FIFO without a writer",
            [](SaveGameCommandsTest& t) {
                const std::string path = t.dir.file("fifo.txt");
                ::mkfifo(path.c_str(), 0644);
                return path;
            },
            false },
        { "endless zero bytes", [](SaveGameCommandsTest&) { return std::string("/dev/zero"); },
            false },
        { "a huge file without line ends",
            made("riesig.txt", [](int fd) { EXPECT_EQ(::ftruncate(fd, kGiB), 0); }), false },
        { "ten megabytes without a line end",
            made("lang.txt", [&](int fd) { put(fd, std::string(10 << 20, 'x')); }), false },
        { "a saved game whose lines together pass 16 MiB",
            [&](SaveGameCommandsTest& t) {
                std::string bytes = t.gameBytes();
                bytes.replace(bytes.find("\r\n") + 2, 1, std::string(savegame::kMaxReadBytes, '7'));
                return made("zeile.txt", [&](int fd) { put(fd, bytes); })(t);
            },
            false },
    };

    const std::string remembered = dir.file("gemerkt.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        saveAs(remembered);
        const std::string rememberedBytes = readBytes(remembered);
        const std::string path = c.file(*this);
        if (path.empty())
            continue;
        shoot(1001);
        const GameState before = captureState(*form);

        open(path);
        EXPECT_EQ(desktop.errors,
            c.error ? std::vector<std::string> { cannotOpen(path) } : std::vector<std::string> {});
        EXPECT_EQ(captureState(*form), before);
        EXPECT_EQ(readBytes(remembered), rememberedBytes);
    }
}

// Opening reads no more than a saved game needs: a saved game at the head of
// a gigabyte opens, and a counter far longer than any the game writes is
// kept and written back unchanged.
TEST_F(SaveGameCommandsTest, OpeningReadsOnlyWhatItNeeds)
{
    shoot(1001);
    std::string bytes = gameBytes();
    const GameState saved = captureState(*form);
    const std::string huge = dir.file("riesig.txt");
    writeBytes(huge, bytes);
    fs::resize_file(huge, std::uintmax_t(1) << 30);

    const std::string longCounter = dir.file("zaehler.txt");
    bytes.replace(bytes.find("\r\n") + 2, 1, std::string(100000, '7'));
    writeBytes(longCounter, bytes);

    ui::sendClick(*form->Button2);
    open(huge);
    GameState opened = captureState(*form);
    EXPECT_EQ(CurrentFileName, huge);
    opened.fileName = saved.fileName;
    EXPECT_EQ(opened, saved);

    open(longCounter);
    EXPECT_EQ(CurrentFileName, longCounter);
    EXPECT_EQ(form->Edit2->text(), std::string(100000, '7'));
    save();
    EXPECT_EQ(readBytes(longCounter), bytes);
    EXPECT_TRUE(desktop.errors.empty());
}

// A game opened from a folder in which nothing new can be made, as a shared
// folder of mode 0555, is saved back over the same file. Root may make
// files anywhere, so then the game runs as nobody in a child process.
TEST_F(SaveGameCommandsTest, AGameOpenedFromAFolderWithoutWriteAccessIsSavedBack)
{
    const std::string folder = dir.file("geteilt");
    fs::create_directory(folder);
    const std::string path = folder + "/spiel.txt";
    saveAs(path);
    ui::sendClick(*form->Button2);
    fs::permissions(dir.path(), fs::perms(0755));
    ::chmod(folder.c_str(), 0555);
    const bool root = ::geteuid() == 0;
    if (root && ::chown(path.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give the file to nobody";
    // Nobody keeps the copy and the record in a state folder of its own.
    const std::string nobodysState = state.file("nobody");
    if (root) {
        fs::permissions(state.path(), fs::perms(0755));
        fs::create_directory(nobodysState);
        ASSERT_EQ(::chown(nobodysState.c_str(), 65534, 65534), 0);
    }

    // Exit status: 0 saved back, 1 not, 2 could not become nobody.
    auto openShootAndSave = [&] {
        open(path);
        shoot(1001);
        save();
        return desktop.errors.empty() && CurrentFileName == path && readBytes(path) == gameBytes()
            ? 0
            : 1;
    };
    if (!root) {
        EXPECT_EQ(openShootAndSave(), 0) << testing::PrintToString(desktop.errors);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
            || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(2);
        ::setenv("XDG_STATE_HOME", nobodysState.c_str(), 1);
        ::_exit(openShootAndSave());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "root without the right to become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game was not saved back";
}

} // namespace

namespace {

// A counter line of 16 MB, within the read bound: the game opens, and the
// next shot's box shows the start of the counter's text, not all of it.
TEST_F(SaveGameCommandsTest, ALongCounterLineIsCutShortInTheBox)
{
    const std::string path = dir.file("lang.txt");
    writeBytes(path, gameBytes());
    std::string bytes = readBytes(path);
    const std::size_t shots = [&] {
        std::size_t at = 0;
        for (int line = 0; line < 3; ++line)
            at = bytes.find("\r\n", at) + 2;
        return at;
    }();
    bytes.replace(shots, bytes.find("\r\n", shots) - shots, std::string(16'000'000, '7'));
    writeBytes(path, bytes);
    open(path);
    ASSERT_EQ(form->Edit1->text().size(), 16'000'000u);
    ASSERT_TRUE(desktop.errors.empty());

    press(1001);
    EXPECT_EQ(desktop.errors,
        std::vector<std::string> {
            "'" + std::string(60, '7') + "…' ist kein gültiger Integerwert." });
}

// While another program saves the file (it holds the save's lock), opening
// and saving it wait about 2 s, shortened here, and then say so; the file
// and the game stay as they were.
TEST_F(SaveGameCommandsTest, AFileBeingSavedElsewhereIsLeftAlone)
{
    const std::string path = dir.file("belegt.txt");
    writeBytes(path, "alter Spielstand\r\n");
    const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock { };
    lock.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    runtime::setLockWaitForTesting(std::chrono::milliseconds(50));
    CurrentFileName = path;
    const GameState before = captureState(*form);

    open(path);
    save();

    EXPECT_EQ(desktop.errors,
        (std::vector<std::string> {
            "Datei " + path + " wird gerade gespeichert und kann nicht geöffnet werden.",
            "Datei " + path
                + " wird gerade von einem anderen Programm gespeichert und bleibt unverändert." }));
    EXPECT_EQ(captureState(*form), before);
    EXPECT_EQ(readBytes(path), "alter Spielstand\r\n");
    EXPECT_EQ(dir.contents().size(), 1u);
    ::close(other);
    runtime::setLockWaitForTesting(std::chrono::milliseconds(2000));
}

// A save in place killed midway left half of each game in the file:
// "Öffnen..." takes nothing of it and names the copy with the game from
// before, which opens as the game it was.
TEST_F(SaveGameCommandsTest, ATornFileIsNeverTakenForAGame)
{
    const std::string path = dir.file("spiel.txt");
    saveAs(path);
    const std::string saved = readBytes(path);
    fs::create_hard_link(path, dir.file("zweiter-name.txt"));
    shoot(1001);
    writeIntoBufferAndKillASaveMidway(path);
    ASSERT_NE(readBytes(path), gameBytes());

    shoot(7);
    CurrentFileName.clear();
    const GameState before = captureState(*form);
    open(path);
    const std::string told = "Das letzte Speichern der Datei " + path
        + " wurde unterbrochen, sie ist möglicherweise unvollständig. Der Spielstand von "
          "vorher liegt in "
        + path + ".sicherung.";
    EXPECT_EQ(desktop.errors, std::vector<std::string> { told });
    EXPECT_EQ(captureState(*form), before);
    EXPECT_EQ(CurrentFileName, "");

    desktop.errors.clear();
    open(path + ".sicherung");
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_EQ(gameBytes(), saved);
}

// Where the file system refuses the lock (EIO, ENOLCK on a network share)
// the game is saved all the same, and the player is told it was unlocked.
TEST_F(SaveGameCommandsTest, ASaveWithoutTheLockSaysSo)
{
    for (const int error : { EIO, ENOLCK }) {
        SCOPED_TRACE(error == EIO ? "EIO" : "ENOLCK");
        // Over a file there already: a new one needs no lock.
        const std::string path = dir.file(error == EIO ? "eio.txt" : "enolck.txt");
        saveAs(path);
        shoot(error == EIO ? 1001 : 1002);
        static int refusal;
        refusal = error;
        runtime::systemCalls().lock = [](int, int, struct flock*) {
            errno = refusal;
            return -1;
        };
        desktop.warnings.clear();
        save();
        runtime::systemCalls() = runtime::realSystemCalls();
        EXPECT_EQ(readBytes(path), gameBytes());
        EXPECT_EQ(CurrentFileName, path);
        EXPECT_TRUE(desktop.errors.empty());
        EXPECT_EQ(desktop.warnings,
            std::vector<std::string> {
                "Datei " + path + " wurde gespeichert, konnte dabei aber nicht gesperrt werden." });
    }
}

} // namespace

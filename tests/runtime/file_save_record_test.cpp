// Saves in place that die, and what comes after: the copy named is always
// this file's and holds the game the file last held whole, however long
// its name; and interrupted calls and refused locks do not stop a save.
#include "runtime/error.h"
#include "runtime/file_save.h"
#include "runtime/file_save_record.h"
#include "runtime/system_calls.h"
#include "runtime/text_file.h"
#include "tests/support/temp_dir.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

namespace fs = std::filesystem;

std::string game(char mark, int lines)
{
    std::string bytes;
    for (int k = 0; k < lines; ++k)
        bytes += std::string(1, mark) + " Zeile " + std::to_string(k) + "\r\n";
    return bytes;
}

// The old games longer than the new, so a save cut short before its end
// leaves half of each.
const std::string kOld = game('O', 3000);
const std::string kOther = game('X', 2900);
const std::string kNew = game('N', 2000);

std::string save(const std::string& path, const std::string& bytes)
{
    try {
        runtime::saveFile(path, bytes);
        return "";
    } catch (const runtime::FileError& e) {
        return e.what();
    }
}

std::string openMessage(const std::string& path)
{
    try {
        std::vector<std::string> lines;
        runtime::readTextFile(path, { .maxLines = 10000, .maxBytes = 1 << 20 }, lines);
        return "";
    } catch (const runtime::FileError& e) {
        return e.what();
    }
}

std::string toldOnOpen(const std::string& path)
{
    return "Das letzte Speichern der Datei " + path
        + " wurde unterbrochen, sie ist möglicherweise unvollständig. Der Spielstand von "
          "vorher liegt in ";
}

// The call that kills the save, or fails it, or that folders refuse new
// files in.
const char* killAt = nullptr;
const char* failAt = nullptr;
int failWith = 0;
std::vector<std::string> closedFolders;

bool strikes(const char* name)
{
    if (killAt && std::strcmp(killAt, name) == 0)
        ::raise(SIGKILL);
    if (failAt && std::strcmp(failAt, name) == 0) {
        failAt = nullptr;
        errno = failWith;
        return true;
    }
    return false;
}

#define STRIKING(member)                                                                           \
    calls.member = [](auto... a) {                                                                 \
        using Result = decltype(runtime::realSystemCalls().member(a...));                          \
        return strikes(#member) ? Result(-1) : runtime::realSystemCalls().member(a...);            \
    }

void strikeCalls()
{
    runtime::SystemCalls& calls = runtime::systemCalls();
    calls.open = [](const char* path, int flags, mode_t mode) {
        for (const std::string& folder : closedFolders)
            if (std::string_view(path).starts_with(folder + "/")
                && ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)) {
                errno = EACCES;
                return -1;
            }
        return runtime::realSystemCalls().open(path, flags, mode);
    };
    STRIKING(pwrite);
    STRIKING(fsync);
    STRIKING(ftruncate);
    STRIKING(fallocate);
    STRIKING(lock);
    STRIKING(pread);
    STRIKING(unlink);
}

class SaveRecordTest : public ::testing::Test {
public:
    SaveRecordTest()
    {
        ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        strikeCalls();
    }
    ~SaveRecordTest() override
    {
        runtime::systemCalls() = runtime::realSystemCalls();
        killAt = failAt = nullptr;
        closedFolders.clear();
        ::unsetenv("XDG_STATE_HOME");
    }

    // A file of two names, so it is saved in place.
    std::string linkedFile(const std::string& folder, const std::string& name,
        const std::string& bytes = kOld, const std::string& second = "zweiter-name.txt")
    {
        fs::create_directories(folder);
        const std::string file = folder + "/" + name;
        writeBytes(file, bytes);
        fs::create_hard_link(file, folder + "/" + second);
        return file;
    }

    // A save in a child killed at its first call of that name.
    void saveKilledAt(const char* call, const std::string& file, const std::string& bytes)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            killAt = call;
            save(file, bytes);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save ran to its end";
    }

    TempDir dir;
    TempDir state;
};

// Two files of one 250-byte name in two folders, both written in place: a
// kill tears the first, and the second's save leaves the first's copy
// alone, beside each file or, where the folders take no new file, in the
// state folder.
TEST_F(SaveRecordTest, TwoFilesOfOneLongNameNeverShareACopy)
{
    const std::string name = std::string(246, 'l') + ".txt";
    for (const bool closed : { false, true }) {
        SCOPED_TRACE(closed ? "copies in the state folder" : "copies beside");
        const std::string a = linkedFile(dir.file(closed ? "ca" : "a"), name, kOld);
        const std::string b = linkedFile(dir.file(closed ? "cb" : "b"), name, kOther);
        if (closed)
            closedFolders
                = { fs::path(a).parent_path().string(), fs::path(b).parent_path().string() };
        saveKilledAt("ftruncate", a, kNew);
        ASSERT_NE(readBytes(a), kOld);
        ASSERT_NE(readBytes(a), kNew);

        EXPECT_EQ(save(b, kNew), "");
        EXPECT_EQ(readBytes(b), kNew);
        EXPECT_EQ(openMessage(b), "");

        const std::string message = openMessage(a);
        ASSERT_TRUE(message.starts_with(toldOnOpen(a))) << message;
        const std::string copy = message.substr(toldOnOpen(a).size());
        EXPECT_EQ(readBytes(copy), kOld);
        EXPECT_LE(fs::path(copy).filename().string().size(), 255u);
        EXPECT_EQ(fs::path(copy).parent_path() == fs::path(state.file("tovrandel")), closed);
        // The next save of the torn file keeps the copy until it is done.
        EXPECT_EQ(save(a, kNew), "");
        EXPECT_EQ(openMessage(a), "");
        EXPECT_FALSE(fs::exists(copy));
    }
}

// A file whose path is a few bytes short of the system's limit has no room
// for a copy or a temporary file beside it: it is written in place with its
// copy in the state folder, one name or two.
TEST_F(SaveRecordTest, APathNearTheLimitKeepsItsCopyInTheStateFolder)
{
    for (const bool linked : { false, true }) {
        SCOPED_TRACE(linked ? "two names" : "one name");
        std::string folder = dir.file(linked ? "l" : "s");
        while (folder.size() < 4085 - 200)
            folder += "/" + std::string(199, 'o');
        folder += "/" + std::string(4085 - folder.size() - 1, 'o');
        ASSERT_EQ(folder.size(), 4085u);
        const std::string file = linked ? linkedFile(folder, "s.txt", kOld, "z.txt")
                                        : (fs::create_directories(folder), folder + "/s.txt");
        if (!linked)
            writeBytes(file, kOld);
        failAt = "ftruncate";
        failWith = EIO;
        const std::string message = save(file, kNew);
        const std::string named
            = "Datei " + file + " ist möglicherweise unvollständig. Der alte Spielstand liegt in ";
        ASSERT_TRUE(message.starts_with(named)) << message;
        const std::string copy = message.substr(named.size());
        EXPECT_EQ(fs::path(copy).parent_path(), fs::path(state.file("tovrandel")));
        EXPECT_EQ(readBytes(copy), kOld);
        EXPECT_TRUE(openMessage(file).starts_with(toldOnOpen(file)));
        EXPECT_EQ(save(file, kNew), "");
        EXPECT_EQ(readBytes(file), kNew);
        EXPECT_EQ(openMessage(file), "");
        EXPECT_FALSE(fs::exists(copy));
    }
}

// Whatever an earlier save left, the copy a failing save names holds the
// game the file held when this save began.
TEST_F(SaveRecordTest, AStaleCopyIsNeverNamedForALaterSave)
{
    struct Case {
        const char* what;
        const char* killAt; // the earlier save's end, or none
        bool staleCopyBeside;
    };
    const Case cases[] = {
        { "a copy beside that no record names", nullptr, true },
        { "a save that wrote all and died before it cleared up", "unlink", false },
        { "a save that died before its first byte", "fallocate", false },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = linkedFile(dir.file("f" + std::to_string(n++)), "spiel.txt");
        if (c.staleCopyBeside)
            writeBytes(file + ".sicherung", kOther);
        if (c.killAt) {
            // The earlier save was of kOther; the file then held one whole game.
            saveKilledAt(c.killAt, file, kOther);
            ASSERT_EQ(openMessage(file), "");
        }
        const std::string held = readBytes(file);
        // Cut short after all is written: half of each game.
        failAt = "ftruncate";
        failWith = EIO;
        const std::string message = save(file, kNew);
        const std::string named
            = "Datei " + file + " ist möglicherweise unvollständig. Der alte Spielstand liegt in ";
        ASSERT_TRUE(message.starts_with(named)) << message;
        EXPECT_TRUE(readBytes(message.substr(named.size())) == held);
        const std::string onOpen = openMessage(file);
        if (readBytes(file) != held) {
            ASSERT_TRUE(onOpen.starts_with(toldOnOpen(file))) << onOpen;
            EXPECT_TRUE(readBytes(onOpen.substr(toldOnOpen(file).size())) == held);
        }
    }
}

// A record found by the file's identity that names another path is that of
// a file deleted since, whose inode a new file took: it neither refuses the
// new file nor loses its copy, the only game that file left.
TEST_F(SaveRecordTest, ARecordOfAnotherFileWithTheSameInodeIsLeftAlone)
{
    for (const bool inPlace : { false, true }) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        const std::string folder = dir.file(inPlace ? "eng" : "frei");
        fs::create_directory(folder);
        const std::string file = folder + "/neu.txt";
        writeBytes(file, kNew);
        const std::string copy = dir.file("geloescht.txt.sicherung");
        writeBytes(copy, kOld);
        struct stat st { };
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        runtime::saving::Record other;
        other.file = dir.file("geloescht.txt");
        other.copy = copy;
        other.oldSize = 1; // neither game of this file
        other.newSize = 2;
        ASSERT_TRUE(runtime::saving::writeRecord(
            runtime::saving::recordPath(runtime::saving::stateFolder(true), st), other));

        EXPECT_EQ(openMessage(file), "");
        if (inPlace)
            closedFolders = { folder };
        EXPECT_EQ(save(file, kOther), "");
        closedFolders.clear();
        EXPECT_EQ(readBytes(file), kOther);
        EXPECT_EQ(readBytes(copy), kOld);
        EXPECT_EQ(openMessage(file), "");
    }
}

// A signal that interrupts a call makes the save call it again; a lock the
// file system refuses lets the save go on and says so. Both ways of saving.
TEST_F(SaveRecordTest, InterruptedCallsAreRepeatedAndARefusedLockIsSaid)
{
    struct Case {
        const char* call;
        int error;
        bool locked;
    };
    const Case cases[] = {
        { "pwrite", EINTR, true },
        { "fsync", EINTR, true },
        { "ftruncate", EINTR, true },
        { "fallocate", EINTR, true },
        { "pread", EINTR, true },
        { "lock", EINTR, true },
        { "lock", EIO, false },
        { "lock", ENOLCK, false },
    };
    int n = 0;
    for (const bool inPlace : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.call) + " failing with " + std::strerror(c.error)
                + (inPlace ? ", in place" : ", replaced"));
            const std::string folder = dir.file("e" + std::to_string(n++));
            const std::string file = inPlace
                ? linkedFile(folder, "spiel.txt")
                : (fs::create_directory(folder), folder + "/spiel.txt");
            if (!inPlace)
                writeBytes(file, kOld);
            failAt = c.call;
            failWith = c.error;
            runtime::SaveReport report;
            try {
                report = runtime::saveFile(file, kNew);
            } catch (const runtime::FileError& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(readBytes(file), kNew);
            EXPECT_EQ(report.locked, c.locked);
            EXPECT_EQ(openMessage(file), "");
        }
    }
}

} // namespace

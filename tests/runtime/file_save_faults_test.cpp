// Every system call of a save failing in turn, with EIO and with ENOSPC, on
// both ways of saving: whatever fails, the file is the old game, the new
// one, or the message says it may be incomplete and names a whole copy of
// the old one; nothing else is left behind, and the links stay.
#include "runtime/error.h"
#include "runtime/file_save.h"
#include "runtime/system_calls.h"
#include "runtime/text_file.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

namespace fs = std::filesystem;

// The calls of the save under test, counted; the one numbered failAt fails.
int callCount = 0;
int failAt = -1;
int failWith = 0;
std::vector<std::string> callNames;
// A folder that takes no new file, or none.
std::string closedFolder;
// A file system without nameless files.
bool noNamelessFiles = false;

bool failNow(const char* name)
{
    callNames.push_back(name);
    if (callCount++ != failAt)
        return false;
    errno = failWith;
    return true;
}

#define FAILING(member)                                                                            \
    calls.member = [](auto... a) {                                                                 \
        using Result = decltype(runtime::realSystemCalls().member(a...));                          \
        return failNow(#member) ? Result(-1) : runtime::realSystemCalls().member(a...);            \
    }

void failOneCall(int at, int error)
{
    callCount = 0;
    failAt = at;
    failWith = error;
    callNames.clear();
    runtime::SystemCalls& calls = runtime::systemCalls();
    calls.open = [](const char* path, int flags, mode_t mode) {
        if (failNow("open"))
            return -1;
        const bool nameless = (flags & O_TMPFILE) == O_TMPFILE;
        if (!closedFolder.empty() && std::string_view(path).starts_with(closedFolder)
            && ((flags & O_CREAT) != 0 || nameless)) {
            errno = EACCES;
            return -1;
        }
        if (noNamelessFiles && nameless) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return runtime::realSystemCalls().open(path, flags, mode);
    };
    FAILING(fstat);
    FAILING(stat);
    FAILING(lstat);
    FAILING(readlink);
    FAILING(lock);
    FAILING(pread);
    FAILING(pwrite);
    FAILING(fsync);
    FAILING(ftruncate);
    FAILING(fallocate);
    FAILING(linkat);
    FAILING(rename);
    FAILING(unlink);
    FAILING(mkdir);
    FAILING(fchown);
    FAILING(fchmod);
    FAILING(listxattr);
    FAILING(flistxattr);
    FAILING(getxattr);
    FAILING(fsetxattr);
    FAILING(fremovexattr);
}

std::string oldGame()
{
    std::string bytes;
    while (bytes.size() < 30000)
        bytes += "alter Spielstand\r\n";
    return bytes;
}

std::string newGame()
{
    std::string bytes;
    while (bytes.size() < 28000)
        bytes += "neuer Spielstand\r\n";
    return bytes;
}

// Every file under the folder with its bytes, by its path from there.
std::map<std::string, std::string> filesUnder(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file())
            out[fs::relative(entry.path(), folder).string()] = readBytes(entry.path().string());
    return out;
}

// What the next open makes of the file: a whole game (the old or the new)
// is taken, a torn one is refused with the message naming a whole copy of
// the old game.
void expectOpenTellsTornFromWhole(const std::string& file, const std::string& bytes)
{
    const std::string told = "Das letzte Speichern der Datei " + file
        + " wurde unterbrochen, sie ist möglicherweise unvollständig. Der Spielstand von "
          "vorher liegt in ";
    std::vector<std::string> lines;
    try {
        runtime::readTextFile(file, { .maxLines = 100000, .maxBytes = 1 << 22 }, lines);
        EXPECT_TRUE(bytes == oldGame() || bytes == newGame()) << "a torn file was taken";
    } catch (const runtime::FileError& e) {
        const std::string message = e.what();
        ASSERT_TRUE(message.starts_with(told)) << message;
        EXPECT_TRUE(bytes != oldGame() && bytes != newGame()) << "a whole file was refused";
        EXPECT_TRUE(readBytes(message.substr(told.size())) == oldGame());
    }
}

struct Way {
    const char* name;
    bool secondName; // a hard link: saved in place
    bool closed = false; // the folder takes no new file: in place, the copy in the state folder
    bool named = false; // no O_TMPFILE: the temporary file and the copy have names from the start
};

void PrintTo(const Way& way, std::ostream* os)
{
    *os << way.name;
}

class SaveFaultTest : public ::testing::TestWithParam<Way> {
public:
    SaveFaultTest()
    {
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        fs::create_directory(folder);
    }
    ~SaveFaultTest() override
    {
        runtime::systemCalls() = runtime::realSystemCalls();
        closedFolder.clear();
        noNamelessFiles = false;
        ::unsetenv("XDG_STATE_HOME");
    }

    void prepare()
    {
        fs::remove_all(folder);
        fs::remove_all(state);
        fs::create_directory(folder);
        writeBytes(file, oldGame());
        if (GetParam().secondName)
            fs::create_hard_link(file, second);
    }

    std::string save()
    {
        try {
            runtime::saveFile(file, newGame());
            return "";
        } catch (const runtime::FileError& e) {
            return e.what();
        }
    }

    TempDir dir;
    const std::string folder = dir.file("spiele");
    const std::string state = dir.file("zustand");
    const std::string file = folder + "/spiel.txt";
    const std::string second = folder + "/zweiter-name.txt";
};

TEST_P(SaveFaultTest, EveryCallFailingInTurn)
{
    prepare();
    closedFolder = GetParam().closed ? folder : "";
    noNamelessFiles = GetParam().named;
    failOneCall(-1, 0);
    ASSERT_EQ(save(), "");
    const int total = callCount;
    // Writing in place reads the old game for its copy.
    EXPECT_EQ(std::find(callNames.begin(), callNames.end(), "pread") != callNames.end(),
        GetParam().secondName || GetParam().closed);
    ASSERT_GT(total, 10);
    fs::remove_all(state);

    const std::string incomplete = "Datei " + file + " ist möglicherweise unvollständig";
    for (const int error : { EIO, ENOSPC }) {
        for (int at = 0; at < total; ++at) {
            prepare();
            failOneCall(at, error);
            const std::string message = save();
            runtime::systemCalls() = runtime::realSystemCalls();
            SCOPED_TRACE(std::string(error == EIO ? "EIO" : "ENOSPC") + " in call "
                + std::to_string(at) + ", "
                + (at < int(callNames.size()) ? callNames[std::size_t(at)] : "?") + ": " + message);

            const std::string bytes = readBytes(file);
            if (message.empty()
                || message
                    == "Datei " + file
                        + " enthält den neuen Spielstand, ist aber vielleicht noch nicht sicher "
                          "gespeichert") {
                EXPECT_TRUE(bytes == newGame()) << bytes.size() << " bytes";
            } else if (message == "Datei " + file + " kann nicht erstellt werden") {
                EXPECT_TRUE(bytes == oldGame()) << bytes.size() << " bytes";
            } else {
                const std::string named = incomplete + ". Der alte Spielstand liegt in ";
                ASSERT_TRUE(message.starts_with(named));
                EXPECT_EQ(readBytes(message.substr(named.size())), oldGame());
            }
            expectOpenTellsTornFromWhole(file, bytes);

            // Beside the file and in the state folder, nothing but whole
            // copies of the old game and records of saves that may have torn
            // the file; and the links as they were.
            for (const auto& [name, content] : filesUnder(dir.path())) {
                if (name == "spiele/spiel.txt" || name == "spiele/zweiter-name.txt"
                    || name.starts_with("zustand/tovrandel/unterbrochen-"))
                    continue;
                EXPECT_TRUE(name.ends_with(".sicherung") && name.find("spiel.txt") != name.npos)
                    << name << " left behind";
                EXPECT_TRUE(content == oldGame()) << name;
            }
            EXPECT_FALSE(fs::is_symlink(file));
            EXPECT_EQ(fs::hard_link_count(file), GetParam().secondName ? 2u : 1u);
            if (GetParam().secondName) {
                EXPECT_TRUE(fs::equivalent(file, second));
            }

            // The next save that works leaves the file new, and no copy and
            // no record anywhere.
            EXPECT_EQ(save(), "");
            EXPECT_TRUE(readBytes(file) == newGame());
            for (const auto& [name, content] : filesUnder(dir.path()))
                EXPECT_TRUE(name == "spiele/spiel.txt" || name == "spiele/zweiter-name.txt")
                    << name << " left after a good save";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveFaultTest,
    ::testing::Values(Way { "replace", false }, Way { "in_place", true },
        Way { "in_place_copy_in_the_state_folder", false, true },
        Way { "replace_without_O_TMPFILE", false, false, true },
        Way { "in_place_without_O_TMPFILE", true, false, true }),
    [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A temporary file a dead save left is removed by the next save of that
// file; one a running save holds, and the player's own files, stay.
TEST(SaveLeftovers, TheNextSaveRemovesOnlyWhatDeadSavesLeft)
{
    TempDir dir;
    const std::string file = dir.file("spiel.txt");
    writeBytes(file, oldGame());
    for (const char* name :
        { ".spiel.txt.tovrandel-abc123", ".spiel.txt.tovrandel-Laufen", ".spiel.txt.tovrandel-x",
            "spiel.txt.tovrandel-abc123", ".andere.txt.tovrandel-abc123", "spiel.txt.alt" })
        writeBytes(dir.file(name), "x");
    const int running = ::open(dir.file(".spiel.txt.tovrandel-Laufen").c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock { };
    lock.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(running, F_OFD_SETLK, &lock), 0);

    runtime::saveFile(file, newGame());
    ::close(running);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names,
        (std::set<std::string> { "spiel.txt", ".spiel.txt.tovrandel-Laufen",
            ".spiel.txt.tovrandel-x", "spiel.txt.tovrandel-abc123", ".andere.txt.tovrandel-abc123",
            "spiel.txt.alt" }));
}

} // namespace

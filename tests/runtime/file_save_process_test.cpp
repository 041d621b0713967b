// Saves as separate processes see them: two programs saving one file at
// once while a third opens it, and saves killed at random moments. Each
// way of saving runs its rounds in a test of its own.
#include "runtime/error.h"
#include "runtime/file_save.h"
#include "runtime/system_calls.h"
#include "runtime/text_file.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 200;

// Games of different lengths and lines, so that any mix of two shows.
std::string game(char mark, int lines)
{
    std::string bytes;
    for (int k = 0; k < lines; ++k)
        bytes += std::string(1, mark) + " Zeile " + std::to_string(k) + "\r\n";
    return bytes;
}

const std::string kOld = game('O', 3000);
const std::string kFirst = game('A', 2600);
const std::string kSecond = game('B', 2200);

// Runs body in a child process; its result is the child's exit code.
pid_t inChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    return pid;
}

// The exit code, or 128 + the signal that ended it.
int waitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int saveExit(const std::string& path, const std::string& bytes)
{
    try {
        runtime::saveFile(path, bytes);
        return 0;
    } catch (const runtime::FileError&) {
        return 1;
    }
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What an open of the file makes of it: "" when it takes the lines, else
// the message.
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

struct Way {
    const char* name;
    bool secondName; // a hard link: saved in place
    // Each round saves over what the kill before left, alternating two
    // games, rather than over a fresh old game.
    bool chained = false;
};

void PrintTo(const Way& way, std::ostream* os)
{
    *os << way.name;
}

class SaveProcessTest : public ::testing::TestWithParam<Way> {
public:
    SaveProcessTest() { ::setenv("XDG_STATE_HOME", state.path().c_str(), 1); }
    ~SaveProcessTest() override { ::unsetenv("XDG_STATE_HOME"); }

    // The old game under one name or two, and nothing of earlier saves.
    void prepare()
    {
        writeBytes(file, kOld);
        if (GetParam().secondName && !fs::exists(second))
            fs::create_hard_link(file, second);
        fs::remove(file + ".sicherung");
        fs::remove_all(state.path() / "tovrandel");
    }

    std::set<std::string> cleanFolder() const
    {
        if (GetParam().secondName)
            return { "spiel.txt", "zweiter-name.txt" };
        return { "spiel.txt" };
    }

    // Copies and records in the state folder.
    std::set<std::string> kept() const
    {
        const fs::path folder = state.path() / "tovrandel";
        return fs::exists(folder) ? namesIn(folder) : std::set<std::string> {};
    }

    TempDir dir;
    TempDir state;
    const std::string file = dir.file("spiel.txt");
    const std::string second = dir.file("zweiter-name.txt");
};

// Both saves go through, one after the other, and the file is one whole
// game; the reader took in one whole game too.
TEST_P(SaveProcessTest, TwoSavesAndAReaderAtOnce)
{
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        prepare();
        const pid_t reader = inChild([&] {
            try {
                std::vector<std::string> lines;
                runtime::readTextFile(file, { .maxLines = 10000, .maxBytes = 1 << 20 }, lines);
                std::string seen;
                for (const std::string& line : lines)
                    seen += line + "\r\n";
                return seen == kOld || seen == kFirst || seen == kSecond ? 0 : 2;
            } catch (const runtime::FileError&) {
                return 3;
            }
        });
        const pid_t first = inChild([&] { return saveExit(file, kFirst); });
        const pid_t other = inChild([&] { return saveExit(file, kSecond); });
        EXPECT_EQ(waitFor(first), 0);
        EXPECT_EQ(waitFor(other), 0);
        EXPECT_EQ(waitFor(reader), 0) << "the reader took in a mix";
        const std::string bytes = readBytes(file);
        EXPECT_TRUE(bytes == kFirst || bytes == kSecond) << bytes.size() << " bytes";
        if (GetParam().secondName) {
            EXPECT_TRUE(fs::equivalent(file, second));
        }
        EXPECT_EQ(namesIn(dir.path()), cleanFolder());
        EXPECT_EQ(kept(), std::set<std::string> {});
        if (HasFailure())
            return;
    }
}

// Killed at any moment of a save slowed down to take a few milliseconds,
// the file is a whole game, the last one it held or the new one; or, in
// place, the next open refuses it and names a copy that holds the last
// whole game. Over a file a kill tore, the next save keeps that copy, so
// no chain of kills leaves no whole game. The next save that runs to its
// end clears everything the killed ones left.
class SaveKillTest : public SaveProcessTest { };

TEST_P(SaveKillTest, KilledAtAnyMoment)
{
    const auto slowSave = [&](const std::string& bytes) {
        runtime::SystemCalls& calls = runtime::systemCalls();
        calls.pwrite = [](int fd, const void* data, std::size_t size, off_t at) {
            ::usleep(20);
            return runtime::realSystemCalls().pwrite(
                fd, data, std::min<std::size_t>(size, 512), at);
        };
        return saveExit(file, bytes);
    };
    prepare();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(waitFor(inChild([&] { return slowSave(kFirst); })), 0);
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> moment(0, length.count());
    const std::string told = "Das letzte Speichern der Datei " + file
        + " wurde unterbrochen, sie ist möglicherweise unvollständig. Der Spielstand von "
          "vorher liegt in ";
    int torn = 0;
    prepare();
    std::string lastWhole = kOld;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (!GetParam().chained) {
            prepare();
            lastWhole = kOld;
        }
        const std::string& bytes = GetParam().chained && round % 2 ? kSecond : kFirst;
        const pid_t saver = inChild([&] { return slowSave(bytes); });
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(saver, SIGKILL);
        waitFor(saver);

        const std::string now = readBytes(file);
        const std::string message = openMessage(file);
        if (now == lastWhole || now == bytes) {
            EXPECT_EQ(message, "") << "a whole game was refused";
            lastWhole = now;
        } else {
            ++torn;
            ASSERT_TRUE(GetParam().secondName) << "a replace left a torn file";
            ASSERT_TRUE(message.starts_with(told)) << "a torn file was taken: " << message;
            const std::string copy = message.substr(told.size());
            ASSERT_TRUE(fs::exists(copy)) << "torn, and no copy of the last whole game";
            EXPECT_TRUE(readBytes(copy) == lastWhole) << "the copy named is not the last game";
        }
        for (const std::string& name : namesIn(dir.path()))
            if (!cleanFolder().contains(name)) {
                // Copies of a whole game, or a temporary file (of the new
                // game or of a copy) the kill caught before its rename.
                if (name.ends_with("-left") || name == "spiel.txt.sicherung")
                    continue;
                EXPECT_TRUE(name.starts_with(".spiel.txt.tovrandel-")
                    || name.starts_with(".spiel.txt.sicherung.tovrandel-"))
                    << name;
                fs::rename(dir.path() / name, dir.path() / ("." + name + "-left"));
            }
        if (HasFailure())
            return;
    }
    // Renamed so the round after could not take them; back for the last save.
    for (const std::string& name : namesIn(dir.path()))
        if (name.ends_with("-left"))
            fs::rename(dir.path() / name, dir.path() / name.substr(1, name.size() - 6));
    EXPECT_EQ(saveExit(file, kSecond), 0);
    EXPECT_EQ(readBytes(file), kSecond);
    EXPECT_EQ(namesIn(dir.path()), cleanFolder());
    EXPECT_EQ(kept(), std::set<std::string> {});
    EXPECT_EQ(openMessage(file), "");
    RecordProperty("torn", torn);
}

const auto wayName
    = [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Ways, SaveProcessTest,
    ::testing::Values(Way { "replace", false }, Way { "in_place", true }), wayName);
INSTANTIATE_TEST_SUITE_P(Ways, SaveKillTest,
    ::testing::Values(Way { "replace", false }, Way { "in_place", true },
        Way { "in_place_over_what_each_kill_left", true, true }),
    wayName);

} // namespace

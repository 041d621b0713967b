// Saves killed at random moments under Wine, and a second program opening
// the file while one saves: the test program starts itself as the saver.

#include "runtime/error.h"
#include "runtime/file_save.h"
#include "runtime/text_file.h"
#include "runtime/win32_file.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using runtime::win32::Handle;
using runtime::win32::toUtf8;

std::string game(char mark, int lines)
{
    std::string bytes;
    for (int k = 0; k < lines; ++k)
        bytes += std::string(1, mark) + " Zeile " + std::to_string(k) + "\r\n";
    return bytes;
}

// The old game longer, so that a save cut short leaves half of each.
const std::string kOld = game('O', 3000);
const std::string kNew = game('N', 2400);

std::wstring wide(const std::string& utf8)
{
    std::wstring out;
    runtime::win32::toWide(utf8, out);
    return out;
}

std::string bytesOf(const std::string& path)
{
    const Handle file(::CreateFileW(wide(path).c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return "<none>";
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    return bytes;
}

void putBytes(const std::string& path, const std::string& bytes)
{
    const Handle file(::CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD n = 0;
    ::WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &n, nullptr);
}

// "" when an open takes the lines, else its message.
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

// As the saver this program was started as: it says it is about to save by
// making the file named in TOVRANDEL_SAVE_STARTED, saves kNew slowly over
// TOVRANDEL_SAVE_FILE and ends.
const bool kRanAsSaver = [] {
    const char* file = std::getenv("TOVRANDEL_SAVE_FILE");
    const char* started = std::getenv("TOVRANDEL_SAVE_STARTED");
    if (!file || !started)
        return false;
    runtime::win32::setSaveFaultsForTesting({ .slowWriteMs = 1 });
    putBytes(started, "");
    try {
        runtime::saveFile(file, kNew);
    } catch (const runtime::FileError&) {
        ::ExitProcess(1);
    }
    ::ExitProcess(0);
}();

class SaveKillWin32Test : public ::testing::Test {
protected:
    SaveKillWin32Test()
    {
        ::SetEnvironmentVariableW(L"LOCALAPPDATA", local.path().wstring().c_str());
        ::SetEnvironmentVariableW(L"TOVRANDEL_SAVE_FILE", wide(path).c_str());
        ::SetEnvironmentVariableW(L"TOVRANDEL_SAVE_STARTED", wide(started).c_str());
    }
    ~SaveKillWin32Test() override
    {
        ::SetEnvironmentVariableW(L"TOVRANDEL_SAVE_FILE", nullptr);
        ::SetEnvironmentVariableW(L"TOVRANDEL_SAVE_STARTED", nullptr);
    }

    // The saver started, once it is about to save.
    Handle startSaver()
    {
        ::DeleteFileW(wide(started).c_str());
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\"";
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info {};
        if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                &startup, &info))
            return Handle();
        ::CloseHandle(info.hThread);
        Handle process(info.hProcess);
        while (::GetFileAttributesW(wide(started).c_str()) == INVALID_FILE_ATTRIBUTES
            && ::WaitForSingleObject(process.get(), 1) == WAIT_TIMEOUT) { }
        return process;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            out.push_back(toUtf8(entry.path().filename().wstring()));
        std::sort(out.begin(), out.end());
        return out;
    }

    testing_support::TempDir dir;
    testing_support::TempDir local;
    testing_support::TempDir signal;
    const std::string path = toUtf8(dir.path().wstring()) + "\\spiel.txt";
    const std::string started = toUtf8(signal.path().wstring()) + "\\gestartet";
};

// Killed at any moment of its save, the saver leaves the old game or the
// new one whole under the name; or, writing a file of two names in place,
// the next open names a copy with the old game. After the next start,
// nothing of the killed saves is left beside the file.
TEST_F(SaveKillWin32Test, KilledDuringSavesTheNameHoldsAWholeGame)
{
    struct Way {
        const char* name;
        bool secondName;
    };
    for (const Way way : { Way { "replaced", false }, Way { "in place", true } }) {
        SCOPED_TRACE(way.name);
        putBytes(path, kOld);
        const std::string second = toUtf8(dir.path().wstring()) + "\\zweiter.txt";
        ::DeleteFileW(wide(second).c_str());
        if (way.secondName) {
            ASSERT_TRUE(::CreateHardLinkW(wide(second).c_str(), wide(path).c_str(), nullptr));
        }
        const std::vector<std::string> clean = way.secondName
            ? std::vector<std::string> { "spiel.txt", "zweiter.txt" }
            : std::vector<std::string> { "spiel.txt" };

        // How long one save takes, from the moment it says it starts.
        Handle whole = startSaver();
        const ULONGLONG begin = ::GetTickCount64();
        ASSERT_TRUE(whole.valid());
        ::WaitForSingleObject(whole.get(), INFINITE);
        const DWORD length = DWORD(std::max<ULONGLONG>(::GetTickCount64() - begin, 20));
        ASSERT_EQ(bytesOf(path), kNew);

        std::mt19937 random(4711);
        std::uniform_int_distribution<DWORD> moment(0, length);
        const std::string told = "Das letzte Speichern der Datei " + path
            + " wurde unterbrochen, sie ist möglicherweise unvollständig. Der Spielstand von "
              "vorher liegt in ";
        int seen[3] = {}; // old, new, torn
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            putBytes(path, kOld);
            Handle saver = startSaver();
            ASSERT_TRUE(saver.valid());
            ::Sleep(moment(random));
            ::TerminateProcess(saver.get(), 9);
            ::WaitForSingleObject(saver.get(), INFINITE);

            const std::string now = bytesOf(path);
            const std::string message = openMessage(path);
            ++seen[now == kOld ? 0 : now == kNew ? 1 : 2];
            if (now == kOld || now == kNew) {
                EXPECT_EQ(message, "");
            } else {
                ASSERT_TRUE(way.secondName) << "a replace left " << now.size() << " bytes";
                ASSERT_EQ(message.substr(0, told.size()), told) << message;
                EXPECT_TRUE(bytesOf(message.substr(told.size())) == kOld);
                // The game from before, back under the name.
                putBytes(path, kOld);
            }
            runtime::cleanUpAfterKilledSaves(); // the next start
            std::vector<std::string> left = names();
            left.erase(std::remove(left.begin(), left.end(), "spiel.txt.sicherung"), left.end());
            EXPECT_EQ(left, clean);
            if (HasFailure())
                return;
        }
        runtime::saveFile(path, kNew);
        EXPECT_EQ(names(), clean);
        RecordProperty(std::string(way.secondName ? "in_place" : "replaced") + "_old_new_torn",
            std::to_string(seen[0]) + "/" + std::to_string(seen[1]) + "/"
                + std::to_string(seen[2]));
    }
}

// A second program opens the file while the first saves it: it waits for
// the save and takes one whole game, never a sharing error.
TEST_F(SaveKillWin32Test, ASecondProgramOpensTheFileWhileItIsSaved)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        putBytes(path, kOld);
        Handle saver = startSaver();
        ASSERT_TRUE(saver.valid());
        ::Sleep(DWORD(round * 10));
        std::vector<std::string> lines;
        try {
            runtime::readTextFile(path, { .maxLines = 10000, .maxBytes = 1 << 20 }, lines);
        } catch (const runtime::FileError& e) {
            ADD_FAILURE() << e.what();
        }
        std::string seen;
        for (const std::string& line : lines)
            seen += line + "\r\n";
        EXPECT_TRUE(seen == kOld || seen == kNew) << seen.size() << " bytes";
        ::WaitForSingleObject(saver.get(), INFINITE);
        DWORD code = 1;
        ::GetExitCodeProcess(saver.get(), &code);
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(bytesOf(path), kNew);
    }
}

} // namespace

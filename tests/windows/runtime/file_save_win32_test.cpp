// Saving and reading files through Windows' own calls, under Wine in CI.

#include "runtime/error.h"
#include "runtime/file_exists.h"
#include "runtime/file_save.h"
#include "runtime/text_file.h"
#include "runtime/win32_file.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using runtime::win32::Handle;
using runtime::win32::toUtf8;

std::wstring wide(const std::string& utf8)
{
    std::wstring out;
    EXPECT_TRUE(runtime::win32::toWide(utf8, out)) << utf8;
    return out;
}

Handle openShared(const std::string& path, DWORD access)
{
    return Handle(::CreateFileW(wide(path).c_str(), access,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The bytes of a file found by its UTF-16 name; "<none>" when there is none.
std::string bytesOf(const std::string& path)
{
    const Handle file = openShared(path, GENERIC_READ);
    if (!file.valid())
        return "<none>";
    std::string bytes;
    char buffer[4096];
    DWORD n = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    return bytes;
}

void putBytes(const std::string& path, const std::string& bytes)
{
    const Handle file(::CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid()) << path;
    DWORD n = 0;
    ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &n, nullptr));
}

// Which file on the volume a name leads to.
std::uint64_t fileIdOf(const std::string& path)
{
    const Handle file = openShared(path, 0);
    BY_HANDLE_FILE_INFORMATION info {};
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info))
        return 0;
    return (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

std::vector<std::string> linesOf(
    const std::string& path, std::size_t maxLines, std::size_t maxBytes)
{
    std::vector<std::string> lines;
    runtime::readTextFile(path, { maxLines, maxBytes }, lines);
    return lines;
}

std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const runtime::FileError& e) {
        return e.what();
    }
    return "<no error>";
}

class FileSaveWin32Test : public ::testing::Test {
protected:
    // UTF-8, as the game's paths are; the folder's own name may hold letters
    // of no code page.
    std::string file(const std::string& name) const
    {
        return toUtf8(dir_.path().wstring()) + "\\" + name;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            out.push_back(toUtf8(entry.path().filename().wstring()));
        std::sort(out.begin(), out.end());
        return out;
    }

    testing_support::TempDir dir_;
};

// The longest name leaves no room for a temporary name beside it; saved
// again, it is written in place, with no room for a copy's name either.
TEST_F(FileSaveWin32Test, FilesOfEveryNameHoldTheBytesAndNothingIsLeftBeside)
{
    for (const std::string& name : { std::string("spiel.txt"), std::string("Spielstand äöüß.txt"),
             std::string("Ärger € ŝ.txt"), std::string(251, 'x') + ".txt" }) {
        SCOPED_TRACE(name);
        const std::string path = file(name);
        for (const std::string bytes : { "neu\r\n\xF6\r\n", "neuer\r\n\xF6\r\n" }) {
            runtime::saveFile(path, bytes);
            EXPECT_EQ(bytesOf(path), bytes);
            EXPECT_TRUE(runtime::fileExists(path));
            EXPECT_EQ(linesOf(path, 1, 100).at(0), bytes.substr(0, bytes.find('\r')));
            EXPECT_EQ(names(), std::vector<std::string> { name });
        }
        ASSERT_TRUE(::DeleteFileW(wide(path).c_str()));
    }
}

TEST_F(FileSaveWin32Test, AnExistingFileIsReplacedWholeAndKeepsItsAttributes)
{
    const std::string path = file("spiel.txt");
    putBytes(path, std::string(100000, 'a'));
    ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    const std::uint64_t before = fileIdOf(path);
    runtime::saveFile(path, "kurz\r\n");
    EXPECT_EQ(bytesOf(path), "kurz\r\n");
    // A new file took the name: the old one stayed whole until then.
    EXPECT_NE(fileIdOf(path), before);
    EXPECT_TRUE(::GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(names(), std::vector<std::string> { "spiel.txt" });
}

TEST_F(FileSaveWin32Test, AFileOfSeveralNamesIsWrittenInPlaceForAllOfThem)
{
    const std::string path = file("spiel.txt");
    const std::string other = file("ändere.txt");
    putBytes(path, "alt\r\nalt\r\nalt\r\n");
    ASSERT_TRUE(::CreateHardLinkW(wide(other).c_str(), wide(path).c_str(), nullptr));
    const std::uint64_t before = fileIdOf(path);
    for (const std::string bytes : { "neu und länger\r\n", "k\r\n" }) {
        runtime::saveFile(path, bytes);
        EXPECT_EQ(bytesOf(path), bytes);
        EXPECT_EQ(bytesOf(other), bytes);
        EXPECT_EQ(fileIdOf(path), before);
        // The old game kept aside went once the new one was on disk.
        EXPECT_EQ(names(), (std::vector<std::string> { "spiel.txt", "ändere.txt" }));
    }
}

// Saving through a symbolic link writes the file it leads to, and the link
// stays a link.
TEST_F(FileSaveWin32Test, ThroughALinkTheFileItLeadsToIsSaved)
{
    const std::string target = file("Ziel ä.txt");
    const std::string link = file("Verknüpfung.txt");
    putBytes(target, "alt\r\n");
    // Wine 8 makes no link, though it says it did.
    const DWORD unprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (!::CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(), unprivileged)
        || ::GetFileAttributesW(wide(link).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no symbolic links here";
    ASSERT_TRUE(::GetFileAttributesW(wide(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    runtime::saveFile(link, "neu\r\n");
    EXPECT_EQ(bytesOf(target), "neu\r\n");
    EXPECT_TRUE(::GetFileAttributesW(wide(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(bytesOf(link), "neu\r\n");
    EXPECT_EQ(names(), (std::vector<std::string> { "Verknüpfung.txt", "Ziel ä.txt" }));
}

// Another program that has the file open and lets others write it but not
// rename it: no rename can replace it, so the bytes go into the file itself; one
// that lets nobody write it keeps it as it is.
TEST_F(FileSaveWin32Test, AFileHeldOpenByAnotherProgramIsWrittenInPlaceOrNotAtAll)
{
    const std::string path = file("spiel.txt");
    putBytes(path, "alt\r\n");
    const std::uint64_t before = fileIdOf(path);
    {
        const Handle viewer(
            ::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(viewer.valid());
        runtime::saveFile(path, "neu\r\n");
        EXPECT_EQ(bytesOf(path), "neu\r\n");
        EXPECT_EQ(fileIdOf(path), before);
        EXPECT_EQ(names(), std::vector<std::string> { "spiel.txt" });
    }
    const Handle keeper(::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(keeper.valid());
    EXPECT_EQ(errorOf([&] { runtime::saveFile(path, "neuer\r\n"); }),
        "Datei " + path + " kann nicht erstellt werden");
    EXPECT_EQ(bytesOf(path), "neu\r\n");
    EXPECT_EQ(names(), std::vector<std::string> { "spiel.txt" });
}

// A copy beside the file that no record names is stale: a save makes its
// own. One a save left over a file it tore holds the last whole game: it
// stays, named for what it is, until a save succeeds.
TEST_F(FileSaveWin32Test, OnlyTheCopyOfTheTornFileIsKeptAndNamed)
{
    const std::string path = file("spiel.txt");
    putBytes(path, "zerrissen\r\n");
    ASSERT_TRUE(::CreateHardLinkW(wide(file("zweiter.txt")).c_str(), wide(path).c_str(), nullptr));
    const std::string copy = file("spiel.txt.sicherung");
    putBytes(copy, "älter\r\n");

    const auto failingSave = [&](long long writeLimit) {
        runtime::win32::setSaveFaultsForTesting({ writeLimit, false });
        const std::string error = errorOf([&] { runtime::saveFile(path, "neu\r\n"); });
        runtime::win32::setSaveFaultsForTesting({});
        return error;
    };
    EXPECT_EQ(failingSave(0), "Datei " + path + " kann nicht erstellt werden");
    EXPECT_EQ(bytesOf(path), "zerrissen\r\n");
    EXPECT_EQ(names(), (std::vector<std::string> { "spiel.txt", "zweiter.txt" }));
    EXPECT_EQ(failingSave(3),
        "Datei " + path + " ist möglicherweise unvollständig. Der alte Spielstand liegt in "
            + copy);
    EXPECT_EQ(bytesOf(copy), "zerrissen\r\n");
    EXPECT_EQ(errorOf([&] { linesOf(path, 10, 100); }),
        "Das letzte Speichern der Datei " + path
            + " wurde unterbrochen, sie ist möglicherweise unvollständig. Der Spielstand von "
              "vorher liegt in "
            + copy);
    // Over the torn file the copy stays the game from before.
    EXPECT_EQ(failingSave(1),
        "Datei " + path
            + " ist möglicherweise unvollständig. Der Spielstand von vor dem unterbrochenen "
              "Speichern liegt in "
            + copy);
    EXPECT_EQ(bytesOf(copy), "zerrissen\r\n");

    runtime::saveFile(path, "neu\r\n");
    EXPECT_EQ(bytesOf(path), "neu\r\n");
    EXPECT_EQ(linesOf(path, 10, 100), std::vector<std::string> { "neu" });
    EXPECT_EQ(names(), (std::vector<std::string> { "spiel.txt", "zweiter.txt" }));
}

// Where the folder takes no copy beside the file, it goes to the game's
// folder in the user's local data under a name of this file's alone,
// beside the copy another file of that name keeps there, and away again
// once the new game is on disk.
TEST_F(FileSaveWin32Test, TheOldGameGoesAsideElsewhereWhenItCannotStayBeside)
{
    const std::string path = file("spiel.txt");
    putBytes(path, "alt\r\n");
    ASSERT_TRUE(::CreateHardLinkW(wide(file("zweiter.txt")).c_str(), wide(path).c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(wide(file("spiel.txt.sicherung")).c_str(), nullptr));
    const testing_support::TempDir local;
    const std::string others = toUtf8(local.path().wstring()) + "\\Tovrandel\\spiel.txt.sicherung";
    ASSERT_TRUE(::CreateDirectoryW((local.path() / "Tovrandel").wstring().c_str(), nullptr));
    putBytes(others, "von einer anderen spiel.txt\r\n");
    wchar_t before[MAX_PATH] = L"";
    const bool hadLocal = ::GetEnvironmentVariableW(L"LOCALAPPDATA", before, MAX_PATH) > 0;
    ASSERT_TRUE(::SetEnvironmentVariableW(L"LOCALAPPDATA", local.path().wstring().c_str()));

    runtime::win32::setSaveFaultsForTesting({ 3, false });
    const std::string error = errorOf([&] { runtime::saveFile(path, "neu\r\n"); });
    runtime::win32::setSaveFaultsForTesting({});
    const std::string named
        = "Datei " + path + " ist möglicherweise unvollständig. Der alte Spielstand liegt in ";
    ASSERT_EQ(error.substr(0, named.size()), named);
    const std::string copy = error.substr(named.size());
    EXPECT_EQ(copy.substr(0, others.size() - 19), others.substr(0, others.size() - 19));
    EXPECT_NE(copy, others);
    EXPECT_EQ(bytesOf(copy), "alt\r\n");
    EXPECT_EQ(bytesOf(others), "von einer anderen spiel.txt\r\n");

    runtime::saveFile(path, "neu\r\n");
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", hadLocal ? before : nullptr);
    EXPECT_EQ(bytesOf(path), "neu\r\n");
    EXPECT_EQ(bytesOf(file("zweiter.txt")), "neu\r\n");
    EXPECT_EQ(
        names(), (std::vector<std::string> { "spiel.txt", "spiel.txt.sicherung", "zweiter.txt" }));
    EXPECT_EQ(bytesOf(copy), "<none>");
    EXPECT_EQ(bytesOf(others), "von einer anderen spiel.txt\r\n");
}

// A disk that fails in the middle of a save: the old game stays whole, or
// is kept aside where the message says; with no place for a copy nothing
// is written.
TEST_F(FileSaveWin32Test, ADiskThatFailsMidwayLeavesTheOldGameOrSaysWhereItIs)
{
    const std::string oldGame = "alt\r\nalt\r\n";
    const std::string newGame = "neuer Spielstand\r\n";
    struct Case {
        const char* name;
        bool links; // a second name, so the file is written in place
        bool exists;
        bool noCopy; // no room for the old game anywhere
        runtime::win32::SaveFaults faults;
        const char* error; // %s: the path; %c: the copy kept aside
        const char* content; // "old", "new" or "none"
        bool copyStays;
    };
    const Case cases[] = {
        { "in place, the first write fails", true, true, false, { 0, false },
            "Datei %s kann nicht erstellt werden", "old", false },
        { "in place, fails midway", true, true, false, { 5, false },
            "Datei %s ist möglicherweise unvollständig. Der alte Spielstand liegt in %c", "",
            true },
        { "in place, no room for a copy anywhere", true, true, true, { 5, false },
            "Datei %s kann nicht erstellt werden", "old", false },
        { "in place, the sync fails", true, true, false, { -1, true },
            "Datei %s enthält den neuen Spielstand, ist aber vielleicht noch nicht sicher "
            "gespeichert",
            "new", true },
        { "replaced, the sync fails", false, true, false, { -1, true },
            "Datei %s kann nicht erstellt werden", "old", false },
        { "new, fails midway", false, false, false, { 5, false },
            "Datei %s kann nicht erstellt werden", "none", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::TempDir folder;
        const std::string path = toUtf8(folder.path().wstring()) + "\\spiel.txt";
        const std::string copy = path + ".sicherung";
        if (c.exists)
            putBytes(path, oldGame);
        if (c.links) {
            ASSERT_TRUE(
                ::CreateHardLinkW(wide(path + ".zweiter").c_str(), wide(path).c_str(), nullptr));
        }
        wchar_t local[MAX_PATH] = L"";
        const bool hadLocal = ::GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH) > 0;
        if (c.noCopy) {
            ASSERT_TRUE(::CreateDirectoryW(wide(copy).c_str(), nullptr));
            ::SetEnvironmentVariableW(L"LOCALAPPDATA", wide(path + ".fehlt").c_str());
        }
        runtime::win32::setSaveFaultsForTesting(c.faults);
        const std::string error = errorOf([&] { runtime::saveFile(path, newGame); });
        runtime::win32::setSaveFaultsForTesting({});
        ::SetEnvironmentVariableW(L"LOCALAPPDATA", hadLocal ? local : nullptr);

        std::string expected = c.error;
        expected.replace(expected.find("%s"), 2, path);
        if (expected.find("%c") != std::string::npos)
            expected.replace(expected.find("%c"), 2, copy);
        EXPECT_EQ(error, expected);
        const std::string content = c.content;
        if (content == "old") {
            EXPECT_EQ(bytesOf(path), oldGame);
        } else if (content == "new") {
            EXPECT_EQ(bytesOf(path), newGame);
        } else if (content == "none") {
            EXPECT_EQ(bytesOf(path), "<none>");
        }
        if (c.copyStays)
            EXPECT_EQ(bytesOf(copy), oldGame);
        else
            EXPECT_EQ(bytesOf(copy), "<none>");
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry :
            std::filesystem::directory_iterator(folder.path()))
            ++files;
        EXPECT_EQ(files, std::size_t(c.exists) + c.links + (c.copyStays || c.noCopy));
    }
}

TEST_F(FileSaveWin32Test, RefusedSavesLeaveEverythingAsItWas)
{
    const std::string readOnly = file("schreibgeschützt.txt");
    putBytes(readOnly, "alt\r\n");
    ASSERT_TRUE(::SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string folder = file("Ordner");
    ASSERT_TRUE(::CreateDirectoryW(wide(folder).c_str(), nullptr));
    for (const std::string& path : { readOnly, folder, file("fehlt\\x.txt"), std::string(),
             file("kein \xFF utf8.txt"), std::string("NUL"), file("NUL") }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(errorOf([&] { runtime::saveFile(path, "neu\r\n"); }),
            "Datei " + path + " kann nicht erstellt werden");
        EXPECT_EQ(names(), (std::vector<std::string> { "Ordner", "schreibgeschützt.txt" }));
    }
    EXPECT_EQ(bytesOf(readOnly), "alt\r\n");
    EXPECT_TRUE(::GetFileAttributesW(wide(readOnly).c_str()) & FILE_ATTRIBUTE_READONLY);
    ::SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL); // for the clean-up
}

TEST_F(FileSaveWin32Test, WhileAnotherProgramSavesNeitherSaveNorOpenTouchesTheFile)
{
    const std::string path = file("spiel.txt");
    putBytes(path, "alt\r\n");
    Handle other = openShared(path, GENERIC_READ);
    ASSERT_EQ(runtime::win32::lockFile(other.get(), true), runtime::win32::Lock::Held);
    EXPECT_EQ(errorOf([&] { runtime::saveFile(path, "neu\r\n"); }),
        "Datei " + path
            + " wird gerade von einem anderen Programm gespeichert und bleibt unverändert");
    EXPECT_EQ(errorOf([&] { linesOf(path, 10, 100); }),
        "Datei " + path + " wird gerade gespeichert und kann nicht geöffnet werden");
    EXPECT_EQ(bytesOf(path), "alt\r\n");
    EXPECT_EQ(names(), std::vector<std::string> { "spiel.txt" });

    // A save that ends while this one waits lets it go on.
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.close();
    });
    runtime::saveFile(path, "neu\r\n");
    finish.join();
    EXPECT_EQ(bytesOf(path), "neu\r\n");
}

TEST_F(FileSaveWin32Test, ReadingGivesTheLinesOrTheOpenError)
{
    const std::string path = file("Spielstand ö.txt");
    putBytes(path, "a\r\nb\nc\rd");
    EXPECT_EQ(linesOf(path, 10, 100), (std::vector<std::string> { "a", "b", "c", "d" }));
    EXPECT_EQ(linesOf(path, 2, 100), (std::vector<std::string> { "a", "b" }));
    EXPECT_TRUE(linesOf(path, 10, 5).empty());
    const std::string folder = file("Ordner");
    ASSERT_TRUE(::CreateDirectoryW(wide(folder).c_str(), nullptr));
    // NUL is a device, which a saved game never is.
    for (const std::string& missing : { file("fehlt.txt"), folder, std::string("NUL") }) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(errorOf([&] { linesOf(missing, 10, 100); }),
            "Datei " + missing + " kann nicht geöffnet werden");
    }
    EXPECT_FALSE(runtime::fileExists(folder));
    EXPECT_FALSE(runtime::fileExists(file("fehlt.txt")));
}

} // namespace

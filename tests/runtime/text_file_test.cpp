/*
 * Runs the text reader and writer against real files in a directory made afresh for each test.
 * Read tests mostly write raw bytes, read them back through readLines under a line and a byte
 * limit, and compare the lines; write tests go the other way and inspect the bytes on disk. The
 * files are Windows-1252 while the strings in memory are UTF-8, so one high byte on disk becomes
 * several bytes in a line. The fixture's destructor removes the directory, also after a failed
 * assertion.
 */
#include "runtime/error.h"
#include "runtime/text_file.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The lines a read within the limits gives, into a fresh vector.
Lines readLines(const std::string& path, std::size_t maxLines, std::size_t maxBytes)
{
    Lines lines;
    runtime::readTextFile(path, { .maxLines = maxLines, .maxBytes = maxBytes }, lines);
    return lines;
}

class TextFileTest : public ::testing::Test {
public:
    TextFileTest()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer and not a
        // temporary's constant characters.
        std::string pattern = (fs::temp_directory_path() / "tovrandel-text-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    ~TextFileTest() override { fs::remove_all(dir_); }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    std::string withBytes(const std::string& bytes) const
    {
        const std::string path = file("text.txt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed on.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

private:
    fs::path dir_;
};

TEST_F(TextFileTest, CrLfLoneLfAndLoneCrEachEndALine)
{
    struct Case {
        std::string bytes;
        Lines lines;
    };
    // An LF directly after a CR belongs to it; any other CR or LF ends a line by itself. So
    // "a\r\r\nb" splits into a, CR, CRLF, b and has an empty line in the middle. A line end at the
    // very end opens no further line: "\r\n" alone is one empty line, and an empty file has none.
    for (const Case& c : {
             Case { "", {} },
             Case { "a", { "a" } },
             Case { "a\r\nb\r\n", { "a", "b" } },
             Case { "a\nb", { "a", "b" } },
             Case { "a\rb\r", { "a", "b" } },
             Case { "a\r\r\nb", { "a", "", "b" } },
             Case { "a\n\rb", { "a", "", "b" } },
             Case { "\r\n", { "" } },
             Case { "\n\n", { "", "" } },
             Case { "geh\xF6rt \x80", { "gehört €" } },
         }) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(readLines(withBytes(c.bytes), 100, 100), c.lines);
    }
}

TEST_F(TextFileTest, EveryPlaceOfALineEndAndAHighByteWithinAndAcrossWords)
{
    // The reader looks at eight bytes at a time: a line end or a byte of 0x80
    // or above at any offset, before or after the other, must count alike.
    for (std::size_t length = 0; length <= 17; ++length)
        for (std::size_t high = 0; high <= length + 1; ++high)
            for (const char* end : { "\r\n", "\n", "\r" }) {
                std::string first(length, 'x');
                std::string second = "y";
                std::string firstLine = first;
                std::string secondLine = second;
                // high places the one non-ASCII byte: below length it is in the first line, at
                // length + 1 it is the second line, and at length itself the text stays pure
                // ASCII.
                if (high < length) {
                    first[high] = '\xF6';
                    // Both constructors take substrings, the part before high and the part after
                    // it. With length 3 and high 1 the expected line is x, ö, x.
                    firstLine = std::string(first, 0, high) + "ö" + std::string(first, high + 1);
                } else if (high == length + 1) {
                    second = "\xF6";
                    secondLine = "ö";
                }
                SCOPED_TRACE(testing::PrintToString(first + end + second));
                EXPECT_EQ(readLines(withBytes(first + end + second + end), 10, 100),
                    (Lines { firstLine, secondLine }));
            }
}

TEST_F(TextFileTest, ACrLfSplitByTheReadBufferIsOneLineEnd)
{
    // The first line fills the reader's 16 KiB buffer but for its CR.
    const std::string first(16383, 'x');
    // The CR is byte 16384, the last in the buffer, and the LF is the first byte of the next fill.
    // A reader that forgot the CR between fills would give an extra empty line.
    EXPECT_EQ(readLines(withBytes(first + "\r\ny"), 10, 20000), (Lines { first, "y" }));
}

TEST_F(TextFileTest, ReadsNoFurtherThanTheLimits)
{
    EXPECT_EQ(readLines(withBytes("a\nb\nc\n"), 2, 100), (Lines { "a", "b" }));
    // The bound is on all the lines together, their ends included.
    EXPECT_EQ(readLines(withBytes("abc\nabc"), 10, 7), (Lines { "abc", "abc" }));
    // The text has 3 + 1 + 3 = 7 bytes. One byte too many gives no lines at all, not even the
    // complete first one.
    EXPECT_EQ(readLines(withBytes("abc\nabc"), 10, 6), Lines {});
    // A CRLF counts as two bytes, which makes 8 here.
    EXPECT_EQ(readLines(withBytes("abc\r\nabc"), 10, 7), Lines {});
    // A long line within it is kept as it stands.
    const std::string longLine(100000, '7');
    // At 100005 bytes the file is within the limit but needs several fills of the reader's buffer,
    // so the long line has to be pieced together.
    EXPECT_EQ(readLines(withBytes("0\n" + longLine + "\n0\n"), 10, 200000),
        (Lines { "0", longLine, "0" }));
    // Past the line limit nothing is looked at.
    EXPECT_EQ(readLines(withBytes("a\nb\n" + longLine), 2, 4), (Lines { "a", "b" }));
}

TEST_F(TextFileTest, AFifoWhoseWriterSendsNothingDoesNotBlock)
{
    const std::string path = file("fifo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Held open for writing, so a blocking read would wait for ever.
    const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    // O_RDWR opens a FIFO without waiting for a reader; O_WRONLY with O_NONBLOCK would fail until
    // one is there.
    ASSERT_GE(writer, 0);
    EXPECT_EQ(readLines(path, 10, 10), Lines {});
    ::close(writer);
}

TEST_F(TextFileTest, WritesWindows1252WithCrLfAfterEveryLine)
{
    const std::string path = file("out.txt");
    runtime::writeTextFile(path, { "gehört", "", "€uro" });
    // Every entry gets its CRLF, the empty one and the last one included.
    EXPECT_EQ(bytesOf(path), "geh\xF6rt\r\n\r\n\x80uro\r\n");
    // No lines means an empty file: the earlier content is cut off, but the file is not deleted.
    runtime::writeTextFile(path, {});
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(bytesOf(path), "");
}

TEST_F(TextFileTest, ThroughASymlinkTheFileItNamesIsWrittenAndTheLinkStays)
{
    const std::string target = file("ziel.txt");
    const std::string link = file("verweis.txt");
    std::ofstream(target) << "alt\r\n";
    fs::create_symlink(target, link);
    runtime::writeTextFile(link, { "neu" });
    // Renaming a new file over the path would have replaced the link itself with a plain file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(bytesOf(target), "neu\r\n");

    // The directory stays writable, so the target could still be replaced by another file. The
    // writer must refuse all the same and leave the old content.
    fs::permissions(target, fs::perms(0444));
    EXPECT_THROW(runtime::writeTextFile(link, { "neuer" }), runtime::FileError);
    EXPECT_EQ(bytesOf(target), "neu\r\n");
}

TEST_F(TextFileTest, ErrorsNameTheFile)
{
    const std::string missing = file("fehlt/x.txt");
    try {
        readLines(missing, 1, 1);
        // Reached only when nothing is thrown; an exception of another type passes the handler and
        // fails the test too.
        ADD_FAILURE() << "no error";
    } catch (const runtime::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Datei " + missing + " kann nicht geöffnet werden");
    }
    try {
        runtime::writeTextFile(missing, { "x" });
        ADD_FAILURE() << "no error";
    } catch (const runtime::FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Datei " + missing + " kann nicht erstellt werden");
    }
}

} // namespace

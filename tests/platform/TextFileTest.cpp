// CTextFile: lines of any length, line ends, exact byte positions, end of file, seeking
// and planned faults.
#include "platform/Exceptions.h"
#include "platform/TextFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/FaultPlan.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One line as ReadString returned it, with the byte offset GetPosition gave straight after. The
// text leaves out the line end while the offset counts it, so the two together show exactly which
// bytes were consumed.
struct ReadLine {
    std::string text;
    std::uint64_t position_after;
};

// Reads until ReadString returns false, taking the position after each line before the next read
// moves it. A failed open is only recorded, since googletest's ASSERT macros need a function that
// returns void.
std::vector<ReadLine> read_all(const std::string& path)
{
    CTextFile file;
    EXPECT_TRUE(file.Open(path.c_str()));
    std::vector<ReadLine> lines;
    std::string line;
    while (file.ReadString(line)) lines.push_back({line, file.GetPosition()});
    file.Close();
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<ReadLine> expected;
};
HX_PRINTS_AS_NAME(LineCase)

class TextLinesTest : public ::testing::TestWithParam<LineCase> {};

// Writes the case's bytes to a file and compares every line and offset. The count is asserted
// first because the loop indexes `expected` with the positions of `lines`.
TEST_P(TextLinesTest, SplitsAtLineFeeds)
{
    const LineCase& c = GetParam();
    TempDir dir;
    const std::vector<ReadLine> lines = read_all(dir.write("lines.txt", c.bytes));
    ASSERT_EQ(lines.size(), c.expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, c.expected[i].text) << "line " << i;
        EXPECT_EQ(lines[i].position_after, c.expected[i].position_after) << "line " << i;
    }
}

// An empty file gives no line at all, not one empty line. In "a\r\r\nb\rc\n" only the second CR
// belongs to the line end, so the text is "a\r" and the offset 4; the CR inside "b\rc" is plain
// text and that line ends at 8. The zero-byte case passes its lengths, 4 and 3, because a string
// built from the bare literal would stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    TextFile, TextLinesTest,
    ::testing::Values(
        LineCase{"Empty", "", {}},
        LineCase{"LastLineWithoutLineFeed", "a\nbc", {{"a", 2}, {"bc", 4}}},
        LineCase{"CarriageReturnsCountInPositions", "a\r\nbc\r\n", {{"a", 3}, {"bc", 7}}},
        LineCase{
            "OnlyTheReturnBeforeTheFeedEndsTheLine", "a\r\r\nb\rc\n", {{"a\r", 4}, {"b\rc", 8}}},
        LineCase{"ReturnAtEndOfFileStays", "abc\r", {{"abc\r", 4}}},
        LineCase{"EmptyLines", "\n\r\n\n", {{"", 1}, {"", 3}, {"", 4}}},
        LineCase{"ZeroBytesAreKept", std::string("a\0b\n", 4), {{std::string("a\0b", 3), 4}}}),
    CaseName());

TEST(TextFile, ReadsLinesLongerThanAnyBuffer)
{
    // Lines around and far beyond the read buffer, with CR LF ends falling at every
    // place of a buffer boundary.
    std::string bytes;
    std::vector<std::string> expected;
    // With its CR LF the first line takes 131072 bytes, exactly 2^17; the lengths beside it shift
    // the following line ends by a byte or more.
    for (std::size_t length : {131070u, 131071u, 131072u, 1u, 0u, 1000000u, 262143u}) {
        // The size is read before the push, so the seven lines are filled with 'a' to 'g' and
        // bytes taken from a neighbouring line would show.
        expected.push_back(std::string(length, static_cast<char>('a' + expected.size())));
        bytes += expected.back() + "\r\n";
    }
    TempDir dir;
    const std::vector<ReadLine> lines = read_all(dir.write("long.txt", bytes));
    ASSERT_EQ(lines.size(), expected.size());
    std::uint64_t position = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Two more for the CR LF, which the text lacks.
        position += expected[i].size() + 2;
        EXPECT_EQ(lines[i].text, expected[i]) << "line " << i;
        EXPECT_EQ(lines[i].position_after, position) << "line " << i;
    }
}

TEST(TextFile, SeeksToAByteOffset)
{
    TempDir dir;
    const std::string path = dir.write("seek.txt", "head\r\nrow 1\r\nrow 2\n");
    CTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    // "head\r\n" takes 6 bytes, so this is the first byte of "row 1".
    file.Seek(6);
    std::string line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "row 1");
    // Far past the 19 bytes of the file: the seek itself raises nothing, and the next read reports
    // the end and clears the "row 1" left in the string.
    file.Seek(1000);
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, "");
    file.Close();
}

TEST(TextFile, OpeningOnlyReportsFailure)
{
    TempDir dir;
    CTextFile file;
    EXPECT_FALSE(file.Open((dir.path() / "missing.txt").string().c_str()));
    EXPECT_FALSE(file.Open(dir.path().string().c_str()));  // a directory
    EXPECT_FALSE(file.IsOpen());
}

TEST(TextFile, PlannedReadFaultRaisesFileAccessError)
{
    TempDir dir;
    const std::string path = dir.write("fault.txt", "one\ntwo\nthree\n");
    const ScopedFaultPlan plan({FILE_OPERATION_READ, 1, 4});
    CTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    std::string line;
    // "one\n" is 4 bytes long and still arrives whole; the fault surfaces only at the second line.
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_THROW(file.ReadString(line), CFileException);
    file.Abort();
    EXPECT_EQ(plan.faults(), 1);
}

TEST(TextFile, PlannedCloseFaultRaisesAndStillCloses)
{
    TempDir dir;
    const std::string path = dir.write("fault.txt", "one\n");
    const ScopedFaultPlan plan({FILE_OPERATION_CLOSE, 1});
    CTextFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    // The exception must not leave the file open: IsOpen is false right after the throw.
    EXPECT_THROW(file.Close(), CFileException);
    EXPECT_FALSE(file.IsOpen());
}

TEST(TextFile, PlannedOpenFaultOnlyReportsFailure)
{
    TempDir dir;
    const std::string path = dir.write("fault.txt", "one\n");
    const ScopedFaultPlan plan({FILE_OPERATION_OPEN, 1});
    CTextFile file;
    EXPECT_FALSE(file.Open(path.c_str()));
    EXPECT_TRUE(file.Open(path.c_str()));  // the second opening is not planned to fail
    file.Close();
}

}  // namespace

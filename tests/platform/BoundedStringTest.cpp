// The bounded string operations: results and bounds of the C runtime's secure functions,
// with an error code instead of ending the process when a text does not fit.
#include "platform/BoundedString.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(BoundedString, LowerCasesOnlyAsciiLetters)
{
    // The byte C4 is a capital letter in some code pages, where a locale-aware conversion would
    // change it. It has to come through as it is.
    char text[16] = "C:\\Data\\W\xC4V.MDX";
    EXPECT_EQ(StrLwrS(text, sizeof text), 0);
    EXPECT_STREQ(text, "c:\\data\\w\xC4v.mdx");
}

TEST(BoundedString, RefusesATextNotTerminatedWithinItsSize)
{
    // All four bytes are letters, so a search for the zero byte has to stop at the size instead of
    // running past the array.
    char text[4] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(StrLwrS(text, sizeof text), EINVAL);
    EXPECT_EQ(StrLwrS(nullptr, 4), EINVAL);
}

// An empty start selects the copy and any other start the append, so a row cannot ask for an
// append to an empty text. After an error the expected text is empty, not the old or a shortened
// one.
struct CopyCase {
    const char* name;
    const char* start;  // destination before (for appending)
    const char* source;
    std::size_t size;
    int expected_result;
    const char* expected_text;
};
HX_PRINTS_AS_NAME(CopyCase)

class CopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTest, CopiesOrAppendsWithinTheBound)
{
    const CopyCase& c = GetParam();
    char buffer[32] = {};
    // std::string::copy writes no zero byte; the zeroed buffer supplies it, which is why at most
    // 31 characters are taken.
    std::string(c.start).copy(buffer, sizeof buffer - 1);
    const bool append = c.start[0] != '\0';
    // The function is told c.size, not the real 32 bytes. This lets a row set a tight bound, or
    // one that cuts the start text before its zero byte, while the memory behind it stays valid.
    const int result =
        append ? StrCatS(buffer, c.size, c.source) : StrCpyS(buffer, c.size, c.source);
    EXPECT_EQ(result, c.expected_result);
    EXPECT_STREQ(buffer, c.expected_text);
}

// The size counts the zero byte: "abc" needs 4 and fits, "abcd" needs 5 and does not; "ab" with
// "cde" needs 6 of the 5 allowed. In the last row the first 3 bytes are "abc" without an end,
// which is a bad argument (EINVAL) and not a lack of room (ERANGE).
INSTANTIATE_TEST_SUITE_P(BoundedString, CopyTest,
                         ::testing::Values(CopyCase{"CopyFits", "", "abc", 4, 0, "abc"},
                                           CopyCase{"CopyOneTooLong", "", "abcd", 4, ERANGE, ""},
                                           CopyCase{"CopyEmpty", "", "", 1, 0, ""},
                                           CopyCase{"AppendFits", "ab", "cd", 5, 0, "abcd"},
                                           CopyCase{"AppendOneTooLong", "ab", "cde", 5, ERANGE, ""},
                                           CopyCase{"AppendToUnterminated", "abcdef", "x", 3,
                                                    EINVAL, ""}),
                         CaseName());

// The four expected parts are joined by nothing: the drive keeps its colon, the directory its last
// separator and the extension its point, so a successful split loses no character of the path.
struct SplitCase {
    const char* name;
    std::string path;
    bool drive_letters;
    int expected_result;
    std::string drive;
    std::string directory;
    std::string file_name;
    std::string extension;
};
HX_PRINTS_AS_NAME(SplitCase)

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsIntoFourParts)
{
    const SplitCase& c = GetParam();
    // The question marks show whether a part was written: one that the path lacks must become
    // empty, not keep its old text. Three bytes hold a drive letter, the colon and the zero byte.
    char drive[3] = "?", directory[256] = "?", name[256] = "?", extension[256] = "?";
    EXPECT_EQ(SplitPathS(c.path.c_str(), drive, sizeof drive, directory, sizeof directory, name,
                         sizeof name, extension, sizeof extension, c.drive_letters),
              c.expected_result);
    EXPECT_EQ(std::string(drive), c.drive);
    EXPECT_EQ(std::string(directory), c.directory);
    EXPECT_EQ(std::string(name), c.file_name);
    EXPECT_EQ(std::string(extension), c.extension);
}

// The extension starts at the last point after the last separator, so "c.d.e" gives "c.d" and
// ".e", while the point in "a.b\file" belongs to the directory. With 256-byte buffers, 254 letters
// and the separator make 255 characters and fit; one letter more fails. A failure empties all four
// parts, including those that would have fitted.
INSTANTIATE_TEST_SUITE_P(
    BoundedString, SplitTest,
    ::testing::Values(
        SplitCase{"Full", "c:\\data\\wave.mdx", true, 0, "c:", "\\data\\", "wave", ".mdx"},
        SplitCase{"DriveOnly", "c:set.mdx", true, 0, "c:", "", "set", ".mdx"},
        SplitCase{"NoDriveLetters", "c:set.mdx", false, 0, "", "", "c:set", ".mdx"},
        SplitCase{"BothSeparators", "/a\\b/c.d.e", false, 0, "", "/a\\b/", "c.d", ".e"},
        SplitCase{"PointOnlyInDirectory", "a.b\\file", true, 0, "", "a.b\\", "file", ""},
        SplitCase{"NetworkPath", "\\\\srv\\share\\x.mdk", true, 0, "", "\\\\srv\\share\\", "x",
                  ".mdk"},
        SplitCase{"OnlyAnExtension", ".mdk", true, 0, "", "", "", ".mdk"},
        SplitCase{"Empty", "", true, 0, "", "", "", ""},
        SplitCase{"DirectoryOf255Fits", std::string(254, 'd') + "/n.e", false, 0, "",
                  std::string(254, 'd') + "/", "n", ".e"},
        SplitCase{"DirectoryOf256TooLong", std::string(255, 'd') + "/n.e", false, ERANGE, "", "",
                  "", ""},
        SplitCase{"NameOf256TooLong", std::string(256, 'n') + ".e", false, ERANGE, "", "", "", ""},
        SplitCase{"ExtensionOf256TooLong", "n." + std::string(255, 'e'), false, ERANGE, "", "", "",
                  ""}),
    CaseName());

// A null buffer with size 0 means that the caller does not want the part; it is no error, and the
// parts before it are still filled.
TEST(BoundedString, SplitLeavesOutPartsWithoutBuffer)
{
    char drive[3], directory[256];
    EXPECT_EQ(SplitPathS("d:\\host\\", drive, sizeof drive, directory, sizeof directory, nullptr, 0,
                         nullptr, 0, true),
              0);
    EXPECT_STREQ(drive, "d:");
    EXPECT_STREQ(directory, "\\host\\");
}

// Drive, directory and extension are plain pointers because rows also pass null for them, which
// std::string cannot hold.
struct MakeCase {
    const char* name;
    const char* drive;
    const char* directory;
    std::string file_name;
    const char* extension;
    int expected_result;
    std::string expected_path;
};
HX_PRINTS_AS_NAME(MakeCase)

class MakeTest : public ::testing::TestWithParam<MakeCase> {};

TEST_P(MakeTest, JoinsThePartsWithinTheBound)
{
    const MakeCase& c = GetParam();
    // The old text makes a failed join visible: the result must be empty, so that a caller who
    // ignores the code does not go on with a stale path.
    char path[260] = "old";
    EXPECT_EQ(MakePathS(path, sizeof path, c.drive, c.directory, c.file_name.c_str(), c.extension),
              c.expected_result);
    EXPECT_EQ(std::string(path), c.expected_path);
}

// Missing marks are added: "c", "data", "wave" and "mdx" become "c:data\wave.mdx", but an empty or
// null part adds neither text nor mark. The bound of 260 includes the zero byte, so 255 letters
// and ".mdx" make 259 characters and just fit, and 256 letters do not.
INSTANTIATE_TEST_SUITE_P(
    BoundedString, MakeTest,
    ::testing::Values(
        MakeCase{"SplitParts", "c:", "\\data\\", "wave", ".mdx", 0, "c:\\data\\wave.mdx"},
        MakeCase{"AddsColonSeparatorAndPoint", "c", "data", "wave", "mdx", 0, "c:data\\wave.mdx"},
        MakeCase{"EmptyParts", "", "", "wave", "", 0, "wave"},
        MakeCase{"NullParts", nullptr, nullptr, "wave", nullptr, 0, "wave"},
        MakeCase{"ExactlyFits", "", "", std::string(255, 'n'), ".mdx", 0,
                 std::string(255, 'n') + ".mdx"},
        MakeCase{"OneTooLong", "", "", std::string(256, 'n'), ".mdx", ERANGE, ""}),
    CaseName());

}  // namespace

// The checker on small files that show one finding each: the line it names, whether it is
// an error or a warning, and what it says; and files that must pass without a word.
#include "hosts/mdxfiles/MdxCheck.h"
#include "tests/support/Bits.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using mdxfiles::check_mdx_file;
using mdxfiles::CheckFinding;
using mdxfiles::CheckOptions;
using mdxfiles::FindingSeverity;
using mdxfiles::format_finding;
using mdxfiles::kKeepAllRows;
using mdxfiles::MdxCheckResult;

namespace {

namespace fs = std::filesystem;

struct Expected {
    std::uint64_t line;
    FindingSeverity severity;
    const char* says;  // a part of the finding's text
};

struct CheckCase {
    const char* name;
    std::string content;
    std::vector<Expected> findings;  // exactly these, in this order
    bool library_refuses = false;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr FindingSeverity E = FindingSeverity::error;
constexpr FindingSeverity W = FindingSeverity::warning;

// A name as the library shows it once resolved: lower-cased by the Windows rules.
std::string as_resolved(std::string name)
{
#ifdef _WIN32
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
    return name;
}

std::string eight_byte_values(const std::vector<double>& values)
{
    std::string bytes;
    for (const double value : values) {
        char raw[8];
        std::memcpy(raw, &value, 8);
        bytes.append(raw, 8);
    }
    return bytes;
}

const CheckCase kCases[] = {
    {"clean_text", "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n0;1.5;0;\n50;10;0.5;\n", {}},
    {"clean_crlf_with_comment", "a comment\r\nLEN:=1\r\nEND:=\r\n50;1;0;\r\n", {}},
    {"no_header_keys", "Fourier series\n0;1;0;\n", {{0, E, "no header keys"}}},
    {"misspelt_len",
     "LNE:=1\nEND:=\n50;1;0;\n",
     {{1, W, "unknown key LNE:=:"}, {0, E, "no LEN:="}}},
    {"len_more_than_rows",
     "LEN:=3\nEND:=\n50;1;0;\n100;1;0;\n",
     {{1, E,
       "only 2 data lines follow: the library refuses the file (\"Fourier: The file @ is "
       "invalid in the data line 2.\")"}},
     true},
    {"len_fewer_than_rows",
     "LEN:=1\nEND:=\n50;1;0;\n100;1;0;\n\n150;1;0;\n",
     {{4, W, "2 more lines after the 1 rows"}}},
    {"dim_two",
     "DIM:=2\nLEN:=1\nEND:=\n50;1;0;\n",
     {{1, E,
       "fewer than 3 channels: the library refuses the file (\"Fourier: The file @ contains "
       "too less channels.\")"}},
     true},
    {"dim_five_binary",
     "TYP:=8\nDIM:=5\nLEN:=1\nEND:=\n" + eight_byte_values({50, 1, 0, 7, 8}),
     {{2, W, "values 4 to 5 of each row skipped"}}},
    {"decimal_comma",
     "LEN:=1\nEND:=\n50;325,27;0;\n",
     {{3, E, "decimal comma: the library reads 325 "}}},
    {"not_a_number",
     "LEN:=1\nEND:=\n50;abc;0;\n",
     {{3, E, "amplitude \"abc\" is not a number: the library reads 0"}}},
    {"unit_after_number",
     "LEN:=1\nEND:=\n50;325.27 V;0;\n",
     {{3, E, "amplitude \"325.27 V\" is not a number: the library reads 325.27"}}},
    {"letter_o_for_a_zero",
     "LEN:=1\nEND:=\n25O;1;0;\n",
     {{3, E, "frequency \"25O\" is not a number: the library reads 25"}}},
    {"hexadecimal_number_is_a_number", "LEN:=1\nEND:=\n0x32;1;0;\n", {}},
    {"byte_order_mark_before_the_header",
     "\xEF\xBB\xBFLEN:=1\nEND:=\n50;1;0;\n",
     {{1, W, "begins with a UTF-8 byte-order mark (EF BB BF)"}}},
    {"utf16_byte_order_mark",
     std::string("\xFF\xFEL\0E\0N\0:\0=\0"
                 "1\0\n\0",
                 16),
     {{1, E, "UTF-16 byte-order mark"}, {0, E, "no header keys"}}},
    {"carriage_returns_alone",
     "LEN:=2\rEND:=\r50;1;0;\r100;1;0;\r",
     {{1, E, "line ends of a carriage return alone"},
      {1, W, "END:= on the same line as LEN:= is not read"},
      {1, W, "LEN:= is followed by"},
      {0, W, "no END:= line"},
      {1, E, "frequency \"LEN:=2?END:=?50\" is not a number"},
      {1, E, "only 1 data lines follow"}},
     true},
    {"carriage_returns_alone_in_the_data",
     "LEN:=1\nEND:=\n50;1;0;\r100;1;0;\n",
     {{3, E, "line ends of a carriage return alone"}}},
    {"empty_phase", "LEN:=1\nEND:=\n50;1;;\n", {{3, W, "phase is empty"}}},
    {"missing_third_separator",
     "LEN:=1\nEND:=\n50;1;0\n",
     {{3, E, "has 2 of the three fields"}},
     true},
    {"dc_row_later", "LEN:=2\nEND:=\n50;1;0;\n0;2;0;\n", {{4, E, "frequency 0 after the first"}}},
    {"two_dc_rows", "LEN:=2\nEND:=\n0;1;0;\n0;2;0;\n", {{4, E, "frequency 0 after the first"}}},
    {"dc_row_with_phase", "LEN:=1\nEND:=\n0;1;0.5;\n", {{3, W, "the DC row has phase 0.5"}}},
    {"negative_frequency", "LEN:=1\nEND:=\n-50;1;0;\n", {{3, W, "negative frequency -50"}}},
    {"duplicate_frequency",
     "LEN:=2\nEND:=\n50;1;0;\n50;2;0;\n",
     {{4, W, "frequency 50 also in line 3"}}},
    {"infinite_amplitude", "LEN:=1\nEND:=\n50;inf;0;\n", {{3, E, "amplitude inf is not a finite"}}},
    {"nan_phase", "LEN:=1\nEND:=\n50;1;nan;\n", {{3, E, "phase nan is not a finite"}}},
    {"binary_short",
     "TYP:=8\nDIM:=3\nLEN:=2\nEND:=\n" + eight_byte_values({50, 1, 0}),
     {{0, E, "hold 24 bytes, LEN:=2 x DIM:=3 x 8 = 48: from row 1 on the library reads 0"}}},
    {"binary_cut_in_a_value",
     "TYP:=8\nDIM:=3\nLEN:=1\nEND:=\n" + eight_byte_values({50, 1, 0}).substr(0, 20),
     {{0, E, "they end inside a value"}}},
    {"binary_longer",
     "TYP:=8\nDIM:=3\nLEN:=1\nEND:=\n" + eight_byte_values({50, 1, 0, 9}),
     {{0, W, "8 bytes after the 1 rows"}}},
    {"binary_without_dim",
     "TYP:=8\nLEN:=1\nEND:=\n" + eight_byte_values({50, 1, 0}),
     {{1, E, "binary data without DIM:="}}},
    {"invalid_type", "TYP:= A\nLEN:=1\nEND:=\n50;1;0;\n", {{1, E, "TYP:=  is no type"}}, true},
    {"len_twice", "LEN:=5\nLEN:=1\nEND:=\n50;1;0;\n", {{2, W, "LEN:= given again"}}},
    {"len_with_words",
     "LEN:= 1 rows\nEND:=\n50;1;0;\n",
     {{1, W, "followed by 'rows': the library reads 1"}}},
    {"two_keys_on_a_line",
     "LEN:=1 DIM:=3\nEND:=\n50;1;0;\n",
     {{1, W, "LEN:= on the same line as DIM:= is not read"}, {0, E, "no LEN:="}}},
    {"no_end_line",
     "LEN:=1\n50;1;0;\n",
     {{0, W, "no END:= line"}, {1, E, "has 0 of the three fields"}},
     true},
    {"zero_byte_in_line",
     std::string("LEN:=1\nEND:=\n50;1;0;\0x\n", 23),
     {{3, W, "a zero byte ends"}}},
};

class MdxCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(MdxCheckTest, ReportsExactlyTheFindings)
{
    const CheckCase& c = GetParam();
    TempDir directory;
    const std::string path = directory.write("wave.mdx", c.content);
    const MdxCheckResult result = check_mdx_file(path, CheckOptions{});
    EXPECT_TRUE(result.readable);
    EXPECT_EQ(result.library_refuses, c.library_refuses);
    std::string all;
    for (const CheckFinding& finding : result.findings) all += format_finding(finding) + "\n";
    ASSERT_EQ(result.findings.size(), c.findings.size()) << all;
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
        const CheckFinding& finding = result.findings[i];
        EXPECT_EQ(finding.line, c.findings[i].line) << all;
        EXPECT_EQ(finding.severity, c.findings[i].severity) << all;
        std::string says = c.findings[i].says;
        if (const auto at = says.find('@'); at != std::string::npos) {
            says.replace(at, 1, as_resolved(path));
        }
        EXPECT_NE(finding.text.find(says), std::string::npos) << all;
        EXPECT_EQ(finding.file, as_resolved(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MdxCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(MdxCheck, NyquistOfTheTimeStep)
{
    TempDir directory;
    const std::string path = directory.write("wave.mdx", "LEN:=2\nEND:=\n50;1;0;\n600;1;0;\n");
    CheckOptions options;
    options.time_step = 1e-3;
    const MdxCheckResult result = check_mdx_file(path, options);
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].line, 4u);
    EXPECT_NE(result.findings[0].text.find("above the Nyquist frequency 500"), std::string::npos);
}

TEST(MdxCheck, PairReadFromTheDataFileInTheHostDirectory)
{
    TempDir directory;
    directory.write("set.mdk", "TYP:=8\nDIM:=3\nLEN:=1\nEND:=\n");
    directory.write("set.mda", eight_byte_values({50, -0.0, 0.25}));
    CheckOptions options;
    options.host_directory = directory.path().string();
    options.rows_to_keep = kKeepAllRows;
    const MdxCheckResult result = check_mdx_file("set.mda", options);
    EXPECT_TRUE(result.findings.empty()) << format_finding(result.findings.front());
    // The host directory is put in front as the host gives it (not lower-cased on Windows).
    EXPECT_EQ(result.file, (directory.path() / "set.mdk").string());
    EXPECT_EQ(result.data_file, (directory.path() / "set.mda").string());
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(bits(result.rows[0].amplitude), bits(-0.0));
    EXPECT_EQ(result.rows[0].phase, 0.25);
}

// Files that cannot be opened: the finding says why, then the library's own line.
TEST(MdxCheck, UnreadableFilesSayWhy)
{
    TempDir directory;
    const fs::path dir = directory.path();
    fs::create_directory(dir / "folder.mdx");
    std::vector<std::pair<std::string, std::string>> cases = {
        {(dir / "missing.mdx").string(), "can not be opened: no such file"},
        {(dir / "folder.mdx").string(), "can not be opened: it is a directory"},
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo((dir / "pipe.mdx").c_str(), 0600), 0);
    cases.push_back({(dir / "pipe.mdx").string(), "can not be opened: it is not a regular file"});
    const std::string locked = directory.write("locked.mdx", "LEN:=1\nEND:=\n50;1;0;\n");
    const int writer = open(locked.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    cases.push_back({locked, "can not be opened: another program holds it for writing"});
    // Root reads every file whatever its mode.
    if (geteuid() != 0) {
        const std::string closed = directory.write("closed.mdx", "LEN:=1\nEND:=\n50;1;0;\n");
        fs::permissions(closed, fs::perms::none);
        cases.push_back({closed, "can not be opened: permission denied"});
    }
#endif
    for (const auto& [path, says] : cases) {
        const MdxCheckResult result = check_mdx_file(path, CheckOptions{});
        EXPECT_FALSE(result.readable) << path;
        ASSERT_EQ(result.findings.size(), 1u) << path;
        EXPECT_EQ(result.findings[0].text.rfind(says, 0), 0u) << result.findings[0].text;
        const std::string message = "Fourier: The file " + as_resolved(path) + " can not be opend.";
        EXPECT_EQ(result.library_message, message);
        EXPECT_NE(result.findings[0].text.find("(\"" + message + "\")"), std::string::npos);
    }
#ifndef _WIN32
    close(writer);
#endif

    const MdxCheckResult too_long = check_mdx_file(std::string(300, 'a'), CheckOptions{});
    EXPECT_FALSE(too_long.readable);
    ASSERT_EQ(too_long.findings.size(), 1u);
    EXPECT_NE(too_long.findings[0].text.find("too long"), std::string::npos);
}

TEST(MdxCheck, FindingsOfAHugeBadFileAreSummedUp)
{
    TempDir directory;
    std::string content = "LEN:=5000\nEND:=\n";
    for (int i = 0; i < 5000; ++i) content += "x;y;z;\n";
    const MdxCheckResult result =
        check_mdx_file(directory.write("bad.mdx", content), CheckOptions{});
    ASSERT_EQ(result.findings.size(), 201u);
    EXPECT_NE(result.findings.back().text.find("more findings not shown"), std::string::npos);
}

}  // namespace

// harmonode-mdx from-table and convert run as a user runs them, for what a table's first
// column holds (said, never guessed), the three files of --three-phase and the figures
// printed for them, and binary4's range.
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using mdxfiles::SeriesRow;

namespace {
namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// Whether text has a line of exactly these blank-separated words.
bool has_line_of_words(const std::string& text, const Words& words)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        Words found;
        std::string word;
        while (in >> word) found.push_back(word);
        if (found == words) return true;
    }
    return false;
}

std::size_t line_count(const std::string& text)
{
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines;
}

struct TableRun {
    const char* name;
    const char* command;  // from-table or convert
    std::string input;    // the file, in.txt
    Words options;        // after IN -o OUT (OUT is out.mdx)
    int status;
    const char* out;  // in stdout (nullptr: nothing asked)
    const char* err;  // in stderr (nullptr: stderr empty)
    const char* output = "out.mdx";
};

// The case by its name in test names and messages.
void PrintTo(const TableRun& c, std::ostream* out)
{
    *out << c.name;
}

const TableRun kRuns[] = {
    {"HeaderlessRefused",
     "from-table",
     "50 100 0\n150 5 0\n",
     {"--f0", "50"},
     2,
     nullptr,
     "in.txt:1: no header says what the first column holds: --orders (harmonic orders, with "
     "--f0) or --frequencies (in Hz) says which (or a header h, n, k, #, order... or harm... "
     "for orders; f, freq... or ...Hz for frequencies)"},
    {"HeaderlessFrequencies",
     "from-table",
     "50 100 0\n150 5 0\n",
     {"--f0", "50", "--frequencies"},
     0,
     "in.txt: 2 rows of frequencies",
     nullptr},
    {"HeaderlessOrders",
     "from-table",
     "1 100 0\n3 5 0\n",
     {"--f0", "50", "--orders"},
     0,
     "in.txt: 2 rows of harmonic orders",
     nullptr},
    {"OrdersWithoutF0",
     "from-table",
     "1 100 0\n3 5 0\n",
     {"--orders"},
     2,
     nullptr,
     "in.txt: the table gives harmonic orders: --f0 HZ is needed"},
    {"OrdersAndFrequencies",
     "from-table",
     "1 100 0\n",
     {"--orders", "--frequencies"},
     2,
     nullptr,
     "--orders and --frequencies exclude each other"},
    {"FundamentalAmplitude",
     "from-table",
     "h,m,p\n1,1,0\n3,0.05,0\n",
     {"--f0", "50", "--fundamental-amplitude", "325"},
     0,
     "f0 50 Hz, fundamental 325 (peak)",
     nullptr},
    {"FundamentalAmplitudeByItsOldName",
     "from-table",
     "h,m,p\n1,1,0\n3,0.05,0\n",
     {"--f0", "50", "--fundamental", "325"},
     0,
     "f0 50 Hz, fundamental 325 (peak)",
     nullptr},
    {"FundamentalAmplitudeByBothNames",
     "from-table",
     "h,m,p\n1,1,0\n",
     {"--f0", "50", "--fundamental-amplitude", "325", "--fundamental", "325"},
     2,
     nullptr,
     "--fundamental-amplitude and --fundamental exclude each other"},
    {"UnbalanceWithoutThreePhase",
     "from-table",
     "h,m,p\n1,100,0\n",
     {"--f0", "50", "--unbalance", "1,1,1"},
     2,
     nullptr,
     "--unbalance needs --three-phase"},
    {"UnbalanceOfTwoFactors",
     "from-table",
     "h,m,p\n1,100,0\n",
     {"--f0", "50", "--three-phase", "--unbalance", "1,0.9"},
     2,
     nullptr,
     "--unbalance needs three factors of the fundamental's magnitude in phases a, b and c, "
     "such as 1,0.97,1.02, not \"1,0.9\""},
    {"ThreePhaseToStandardOutput",
     "from-table",
     "h,m,p\n1,100,0\n",
     {"--f0", "50", "--three-phase"},
     2,
     nullptr,
     "--three-phase writes three files: -o - can not name them",
     "-"},
    {"Binary4BeyondTheLargestFloat",
     "convert",
     "LEN:=2\nEND:=\n50;1;0;\n150;1e39;0;\n",
     {"--format", "binary4"},
     1,
     nullptr,
     "out.mdx: row 2: the amplitude 1e+39 is beyond the range of a 4-byte float (binary4; "
     "largest 3.40282e+38); nothing is written"},
    {"Binary4TableBeyondTheLargestFloat",
     "from-table",
     "h,m,p\n1,1e39,0\n",
     {"--f0", "50", "--format", "binary4"},
     1,
     nullptr,
     "out.mdx: row 1: the amplitude 1e+39 is beyond the range of a 4-byte float"},
    {"Binary4BecomesZero",
     "convert",
     "LEN:=2\nEND:=\n50;1;0;\n150;1e-50;0;\n",
     {"--format", "binary4"},
     0,
     "0 of 6 values lost precision in 4 bytes\n1 of 6 values became 0 in 4 bytes (below the "
     "smallest 4-byte float 1.4013e-45)",
     "harmonode-mdx: warning: out.mdx: row 2: the amplitude 1e-50 is below the smallest "
     "4-byte float 1.4013e-45 and is written as 0 (1 value in all)"},
    {"Binary4TableBecomesZero",
     "from-table",
     "h,m,p\n1,1,0\n3,1e-50,0\n",
     {"--f0", "50", "--format", "binary4"},
     0,
     "1 of 6 values became 0 in 4 bytes",
     "row 2: the amplitude 1e-50 is below the smallest 4-byte float"},
    {"Binary4LosesPrecision",
     "convert",
     "LEN:=2\nEND:=\n50;1;0;\n150;0.1;0;\n",
     {"--format", "binary4"},
     0,
     "1 of 6 values lost precision in 4 bytes\n",
     nullptr},
};

class FromTableRun : public testing::TestWithParam<TableRun> {};

TEST_P(FromTableRun, SaysWhatItDid)
{
    const TableRun& c = GetParam();
    const TempDir dir;
    const std::string in = dir.write("in.txt", c.input);
    std::vector<std::string> arguments = {mdx_program(), c.command, "in.txt", "-o", c.output};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramResult run = run_program_of_test(arguments, dir.path().string());
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.out != nullptr) {
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    }
    if (c.err == nullptr) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(line_count(run.err), 1u) << run.err;
    }
    const std::set<std::string> files = names_in(dir.path());
    EXPECT_EQ(files.count("out.mdx"), c.status == 0 ? 1u : 0u);
    EXPECT_EQ(files.size(), c.status == 0 ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Runs, FromTableRun, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<TableRun>& case_info) {
                             return std::string(case_info.param.name);
                         });

// DC, the fundamental and the 3rd, 5th and 7th harmonics, degrees against sine.
const char kTable[] = "h,magnitude,phase\n0,10,0\n1,325,0\n3,30,10\n5,20,20\n7,10,-30\n";

struct ThreePhaseNames {
    const char* name;
    const char* out;
    const char* format;
    std::set<std::string> files;  // in the folder besides the table, after the run
};

// The case by its name in test names and messages.
void PrintTo(const ThreePhaseNames& c, std::ostream* out)
{
    *out << c.name;
}

const ThreePhaseNames kNames[] = {
    {"TextKeepsTheExtension", "wave.mdx", "text", {"wave-a.mdx", "wave-b.mdx", "wave-c.mdx"}},
    {"NoExtension", "wave", "binary8", {"wave-a", "wave-b", "wave-c"}},
    {"PairByItsHeader",
     "set.mdk",
     "pair",
     {"set-a.mdk", "set-a.mda", "set-b.mdk", "set-b.mda", "set-c.mdk", "set-c.mda"}},
    {"PairWithoutExtension",
     "set",
     "pair",
     {"set-a.mdk", "set-a.mda", "set-b.mdk", "set-b.mda", "set-c.mdk", "set-c.mda"}},
    {"OnlyTheFileNamesExtension", "run.1/wave", "binary4", {"run.1"}},
};

class ThreePhaseFiles : public testing::TestWithParam<ThreePhaseNames> {};

TEST_P(ThreePhaseFiles, AreNamedBeforeOutsExtension)
{
    const ThreePhaseNames& c = GetParam();
    const TempDir dir;
    dir.write("t.csv", kTable);
    fs::create_directory(dir.path() / "run.1");
    const ProgramResult run =
        run_program_of_test({mdx_program(), "from-table", "t.csv", "--f0", "50", "--three-phase",
                             "-o", c.out, "--format", c.format},
                            dir.path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> expected = c.files;
    expected.insert({"t.csv", "run.1"});
    EXPECT_EQ(names_in(dir.path()), expected);
    if (std::string(c.name) == "OnlyTheFileNamesExtension") {
        EXPECT_EQ(names_in(dir.path() / "run.1"),
                  (std::set<std::string>{"wave-a", "wave-b", "wave-c"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ThreePhaseFiles, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<ThreePhaseNames>& case_info) {
                             return std::string(case_info.param.name);
                         });

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

TEST(ThreePhaseFromTable, WritesTheSetAndPrintsItsSequences)
{
    const TempDir dir;
    dir.write("t.csv", kTable);
    const ProgramResult run = run_program_of_test(
        {mdx_program(), "from-table", "t.csv", "--f0", "50", "--three-phase", "-o", "wave.mdx"},
        dir.path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    // The phases' rows: b lags a by k·120°, c leads by k·120° (worked out in degrees).
    struct Row {
        double frequency, amplitude, a, b, c;
    };
    const Row rows[] = {{0, 10, 0, 0, 0},
                        {50, 325, 0, -120, 120},
                        {150, 30, 10, 10, 10},
                        {250, 20, 20, 20 - 600 + 720, 20 + 600 - 720},
                        {350, 10, -30, -30 - 840 + 720, -30 + 840 - 720}};
    const char* files[] = {"wave-a.mdx", "wave-b.mdx", "wave-c.mdx"};
    for (std::size_t phase = 0; phase < 3; ++phase) {
        const std::vector<SeriesRow> got =
            text_mdx_rows(file_text((dir.path() / files[phase]).string()));
        ASSERT_EQ(got.size(), std::size(rows)) << files[phase];
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const double degrees[] = {rows[i].a, rows[i].b, rows[i].c};
            EXPECT_EQ(got[i].frequency, rows[i].frequency);
            EXPECT_EQ(got[i].amplitude, rows[i].amplitude);
            EXPECT_NEAR(
                std::remainder(got[i].phase - radians(degrees[phase]), 2 * std::numbers::pi), 0.0,
                1e-15)
                << files[phase] << " row " << i;
        }
    }
    // Every harmonic is one sequence: the 3rd zero, the 5th negative, the 7th positive.
    EXPECT_TRUE(has_line_of_words(run.out, {"1", "50", "325", "0", "0"})) << run.out;
    EXPECT_TRUE(has_line_of_words(run.out, {"3", "150", "0", "0", "30"})) << run.out;
    EXPECT_TRUE(has_line_of_words(run.out, {"5", "250", "0", "20", "0"})) << run.out;
    EXPECT_TRUE(has_line_of_words(run.out, {"7", "350", "10", "0", "0"})) << run.out;
    EXPECT_NE(run.out.find("unbalance of the fundamental: negative/positive 0 %, zero/positive "
                           "0 %\n"),
              std::string::npos)
        << run.out;
}

TEST(ThreePhaseFromTable, UnbalanceScalesTheFundamentalsAndIsMeasured)
{
    const TempDir dir;
    dir.write("t.csv", "h,magnitude,phase\n1,1,0\n5,0.2,0\n");
    const ProgramResult run =
        run_program_of_test({mdx_program(), "from-table", "t.csv", "--f0", "50", "--three-phase",
                             "--unbalance", "1,0.9,1.1", "-o", "u.mdx"},
                            dir.path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("unbalance: the fundamental times 1, 0.9, 1.1 in phases a, b, c\n"),
              std::string::npos)
        << run.out;
    // Magnitudes 1, 0.9, 1.1 120° apart: |V2| = |V0| = 0.1/sqrt 3 (SequenceFiguresTest).
    EXPECT_TRUE(has_line_of_words(run.out, {"1", "50", "1", "0.057735", "0.057735"})) << run.out;
    EXPECT_TRUE(has_line_of_words(run.out, {"5", "250", "0", "0.2", "0"})) << run.out;
    EXPECT_NE(run.out.find("negative/positive 5.7735 %, zero/positive 5.7735 %"), std::string::npos)
        << run.out;
    const std::vector<SeriesRow> b = text_mdx_rows(file_text((dir.path() / "u-b.mdx").string()));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].amplitude, 0.9);
    EXPECT_EQ(b[1].amplitude, 0.2);
}

// A set appears whole or not at all: when phase b's file can not be put in place, phase a's
// is taken away again and phase c's never appears.
TEST(ThreePhaseFromTable, ASetThatCanNotBeWrittenLeavesNoFile)
{
    const TempDir dir;
    dir.write("t.csv", kTable);
    fs::create_directory(dir.path() / "wave-b.mdx");
    const ProgramResult run = run_program_of_test(
        {mdx_program(), "from-table", "t.csv", "--f0", "50", "--three-phase", "-o", "wave.mdx"},
        dir.path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(line_count(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("wave-b.mdx"), std::string::npos) << run.err;
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"t.csv", "wave-b.mdx"}));
}

}  // namespace

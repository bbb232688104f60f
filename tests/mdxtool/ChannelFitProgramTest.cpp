// harmonode-mdx fit and from-table on the files power and audio engineers have, run as a
// user runs them: exports with decimal commas, tables with text columns, and several
// channels fitted in one run, each into OUT-<channel>.mdx with one common f0.
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

using mdxfiles::SeriesRow;

namespace {
namespace fs = std::filesystem;

constexpr double kPi = std::numbers::pi;

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// 10 periods of 50 Hz at 10 kHz: U1 = 325 sin(wt + 0.3), "I 1" = 10 sin(wt - 0.5) +
// 2 sin(3wt), and a column of text.
std::string three_channels()
{
    std::string text = "time,U1,I 1,label\n";
    char line[160];
    for (int n = 0; n < 2000; ++n) {
        const double t = n * 1e-4;
        const double w = 2 * kPi * 50 * t;
        std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g,L1\n", t, 325 * std::sin(w + 0.3),
                      10 * std::sin(w - 0.5) + 2 * std::sin(3 * w));
        text += line;
    }
    return text;
}

// The rows each channel's file must hold: (amplitude, phase) of harmonics 1 to 3.
struct ChannelRows {
    const char* file;
    std::vector<std::pair<double, double>> harmonics;
};

const ChannelRows kU1{"run-U1.mdx", {{325, 0.3}, {0, 0}, {0, 0}}};
const ChannelRows kI1{"run-I_1.mdx", {{10, -0.5}, {0, 0}, {2, 0}}};

struct ChannelRun {
    const char* name;
    std::vector<std::string> options;
    std::vector<ChannelRows> files;
    const char* f0_line;  // the one line that states f0
};

class MdxChannelFit : public testing::TestWithParam<ChannelRun> {};

TEST_P(MdxChannelFit, EachChannelIntoItsFileWithOneF0)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const ChannelRun& c = GetParam();
    const TempDir dir;
    const std::string input = dir.write("three.csv", three_channels());
    std::vector<std::string> arguments = {
        mdx_program(), "fit", input, "-o", (dir.path() / "run.mdx").string(), "--harmonics", "3"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramResult run = run_program_of_test(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string lines = "\n" + run.out;
    EXPECT_EQ(count_of(lines, "\nf0 "), 1u) << run.out;
    EXPECT_NE(lines.find(std::string("\n") + c.f0_line + "\n"), std::string::npos) << run.out;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.path() != input;
    EXPECT_EQ(files, c.files.size());
    double f0 = 0.0;
    for (const ChannelRows& expected : c.files) {
        const std::string path = (dir.path() / expected.file).string();
        EXPECT_EQ(count_of(run.out, "written to " + path + "\n"), 1u) << run.out;
        const ProgramResult check = run_program_of_test({mdx_program(), "check", path});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        const std::vector<SeriesRow> rows = text_mdx_rows(file_text(path));
        std::vector<SeriesRow> harmonics;
        for (const SeriesRow& row : rows) {
            if (row.frequency != 0.0) harmonics.push_back(row);
        }
        ASSERT_EQ(harmonics.size(), 3u) << expected.file;
        if (f0 == 0.0) f0 = harmonics[0].frequency;
        EXPECT_EQ(harmonics[0].frequency, f0) << expected.file << ": not the common f0";
        EXPECT_NEAR(f0, 50.0, 1e-6);
        for (std::size_t h = 0; h < 3; ++h) {
            const auto [amplitude, phase] = expected.harmonics[h];
            EXPECT_NEAR(harmonics[h].frequency, static_cast<double>(h + 1) * f0, 1e-9)
                << expected.file;
            EXPECT_NEAR(harmonics[h].amplitude, amplitude, 1e-6 * 325) << expected.file << h;
            if (amplitude > 0.0) {
                EXPECT_NEAR(harmonics[h].phase, phase, 1e-6) << expected.file;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MdxChannelFit,
    testing::Values(ChannelRun{"ColumnTwice",
                               {"--column", "U1", "--column", "I 1"},
                               {kU1, kI1},
                               "f0 50 Hz (estimated from U1), common to the 2 channels"},
                    ChannelRun{"ColumnsByNumberFromTheSecond",
                               {"--column", "3", "--column", "2"},
                               {kI1, kU1},
                               "f0 50 Hz (estimated from I 1), common to the 2 channels"},
                    // The text column is no channel.
                    ChannelRun{"AllColumns",
                               {"--all-columns", "--f0", "50"},
                               {kU1, kI1},
                               "f0 50 Hz (given), common to the 2 channels"},
                    // One channel: today's output, written to OUT itself.
                    ChannelRun{"OneColumn",
                               {"--column", "U1"},
                               {{"run.mdx", kU1.harmonics}},
                               "f0 50 Hz (estimated)"}),
    [](const testing::TestParamInfo<ChannelRun>& case_info) {
        return std::string(case_info.param.name);
    });

// A scope's export with decimal commas, separated by semicolons or tabs, values that look
// like thousands: 230 V RMS at 50 Hz, 2000 samples at 10 kHz.
std::string european_export(char separator)
{
    std::string text = "Zeit;Spannung\r\n";
    char line[96];
    for (int n = 0; n < 2000; ++n) {
        const double t = n * 1e-4;
        std::snprintf(line, sizeof line, "%.4f%c%.3f\r\n", t, separator,
                      230 * std::numbers::sqrt2 * std::sin(2 * kPi * 50 * t));
        for (char* c = line; *c != 0; ++c) *c = *c == '.' ? ',' : *c;
        text += line;
    }
    return text;
}

TEST(MdxTableFiles, DecimalCommaExportsAreRead)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"semicolons", european_export(';'), {}},
        {"tabs", european_export('\t'), {}},
        {"asked", european_export(';'), {"--decimal-comma"}},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const std::string input = dir.write("scope.csv", c.text);
        const std::string out = (dir.path() / "scope.mdx").string();
        std::vector<std::string> arguments = {mdx_program(), "fit",         input, "-o",
                                              out,           "--harmonics", "1"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramResult run = run_program_of_test(arguments);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_NE(run.out.find("2000 samples of Spannung"), std::string::npos) << run.out;
        const std::vector<SeriesRow> rows = text_mdx_rows(file_text(out));
        ASSERT_FALSE(rows.empty()) << c.name;
        EXPECT_NEAR(rows.back().frequency, 50.0, 1e-6) << c.name;
        EXPECT_NEAR(rows.back().amplitude, 230 * std::numbers::sqrt2, 1e-3) << c.name;
    }
}

TEST(MdxTableFiles, FromTableReadsDecimalCommasAndSkipsText)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"semicolons", "h;Betrag;Phase\n1;230;0\n3;11,5;-30,0\n", {}},
        {"asked", "h;Betrag;Phase\n1;230;0\n3;11,5;-30\n", {"--decimal-comma"}},
        {"tabs with a label",
         "h\tlabel\tmag\tphase\n1\tU1\t230\t0\n3\tU1\t11,5\t-30\n5\tU1\t0,5\t0\n",
         {}},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const std::string input = dir.write("h.csv", c.text);
        const std::string out = (dir.path() / "h.mdx").string();
        std::vector<std::string> arguments = {mdx_program(), "from-table", input, "-o",
                                              out,           "--f0",       "50"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramResult run = run_program_of_test(arguments);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::vector<SeriesRow> rows = text_mdx_rows(file_text(out));
        ASSERT_GE(rows.size(), 2u) << c.name;
        EXPECT_EQ(rows[0].amplitude, 230.0) << c.name;
        EXPECT_EQ(rows[1].frequency, 150.0) << c.name;
        EXPECT_EQ(rows[1].amplitude, 11.5) << c.name;
        EXPECT_NEAR(rows[1].phase, -30 * kPi / 180, 1e-15) << c.name;
    }
}

TEST(MdxTableFiles, RefusedInOneLineWithNothingWritten)
{
    struct Case {
        std::vector<std::string> arguments;  // after the program; IN the input, OUT the output
        std::string text;
        const char* message;  // what the one line on stderr holds
    };
    const Case cases[] = {
        {{"from-table", "IN", "-o", "OUT", "--f0", "50"},
         "h;mag;phase\nfirst;second;third\n",
         ":2: no line of numbers: the last line's field 1 is not a number: 'first', and it has 0 "
         "of the 2 numbers a line beside text columns needs (read as fields separated by "
         "semicolons, decimal points)"},
        {{"fit", "IN", "-o", "OUT", "--column", "U", "--column", "U"},
         "t;U\n0;1\n",
         "harmonode-mdx: fit: --column U is given twice"},
        {{"fit", "IN", "-o", "OUT", "--column", "U", "--all-columns"},
         "t;U\n0;1\n",
         "exclude each other"},
        {{"fit", "IN", "-o", "OUT", "--all-columns"},
         "t,U 1,U_1\n0,0,1\n1,1,0\n2,0,-1\n3,-1,0\n4,0,1\n",
         ": channels 'U 1' and 'U_1' both give the file "},
        // A channel whose fit fails is named, and no channel's file is written.
        {{"fit", "IN", "-o", "OUT", "--all-columns", "--harmonics", "2", "--f0", "0.25"},
         "t,F,U\n0,1,0\n1,1,1\n2,1,0\n3,1,-1\n4,1,0\n5,1,1\n6,1,0\n7,1,-1\n",
         ": F: --harmonics 2: only 1 harmonics"},
        {{"fit", "IN", "-o", "OUT"},
         "Zeit;U\n0,5;1\n0,75;2\n0.6;2\n1;1\n",
         ":4: field 1 is not a number: '0.6' (the decimal mark is a comma, as in '0,5' on line 2)"},
    };
    for (const Case& c : cases) {
        if (c.arguments[0] == "fit" && !fit_built()) continue;
        const TempDir dir;
        const std::string input = dir.write("in.csv", c.text);
        std::vector<std::string> arguments = {mdx_program()};
        for (const std::string& argument : c.arguments) {
            arguments.push_back(argument == "IN"    ? input
                                : argument == "OUT" ? (dir.path() / "out.mdx").string()
                                                    : argument);
        }
        const ProgramResult run = run_program_of_test(arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(count_of(run.err, "\n"), 1u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.path() != input;
        EXPECT_EQ(files, 0u) << c.message;
    }
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
}

}  // namespace

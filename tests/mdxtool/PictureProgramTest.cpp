// harmonode-mdx's pictures drawn by the real gnuplot as a user asks for them: plot and
// check --plot write a whole picture of the size asked (PNG IHDR, SVG root element) at the
// default and small sizes with nothing on stderr (gnuplot warns there of a canvas too small
// or a bad range); refused requests end before a picture is written.
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/PictureFile.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tables drawn: a clean sine, a square wave of 200 harmonics, a table spanning 120 dB,
// one with an error.
void write_tables(const TempDir& directory)
{
    // The table has one row, 50 Hz with amplitude 1 and phase 0. LEN has to agree with it, because
    // a table with fewer data lines than LEN is refused.
    directory.write("sine.mdx", "LEN:=1\nEND:=\n50;1;0;\n");
    std::string square = "LEN:=200\nEND:=\n";
    // Only odd h from 1 to 399 are taken, which gives the 200 rows LEN promises: h = 1 is 50 Hz
    // with 4/pi, written as 1.273240, and h = 399 is 19950 Hz.
    for (int h = 1; h < 400; h += 2) {
        square +=
            std::to_string(50 * h) + ";" + std::to_string(4.0 / (std::numbers::pi * h)) + ";0;\n";
    }
    directory.write("square.mdx", square);
    // LEN is 31 because the DC row at 0 Hz stands before the 30 harmonics.
    std::string deep = "LEN:=31\nEND:=\n0;0.5;0;\n";
    for (int h = 1; h <= 30; ++h) {
        // The exponent runs from 0 at h = 1 to -6 at h = 30, so the amplitudes fall from 1 to
        // 0.000001, which is 120 dB. std::to_string writes six decimals, so a last amplitude ten
        // times smaller would come out as zero.
        deep += std::to_string(50 * h) + ";" +
                std::to_string(std::pow(10.0, -6.0 * (h - 1) / 29.0)) + ";" +
                std::to_string(0.3 * h) + ";\n";
    }
    directory.write("deep.mdx", deep);
    // The decimal comma in 1,5 is the error; the rest of the table is well formed.
    directory.write("error.mdx", "LEN:=1\nEND:=\n50;1,5;0;\n");
}

// Takes the arguments by value because it rewrites them: an argument starting with @ becomes a
// path in the test's directory, so the case tables can name files before that directory exists.
ProgramResult run_in(const TempDir& directory, std::vector<std::string> arguments)
{
    for (std::string& argument : arguments) {
        // "@out.png" becomes out.png inside the directory. An empty argument passes unchanged,
        // since index 0 of an empty std::string reads as the null character.
        if (argument[0] == '@') argument = (directory.path() / argument.substr(1)).string();
    }
    // The program goes in front only after the loop, so its own path is not subject to the @
    // replacement.
    arguments.insert(arguments.begin(), HARMONODE_MDX_PROGRAM);
    return run_program_of_test(arguments);
}

bool gnuplot_installed()
{
    // "command -v" is built into the shell and has no program of its own to start, hence the sh
    // -c; status 0 means that gnuplot was found on PATH.
    return run_program_of_test({"sh", "-c", "command -v gnuplot"}).status == 0;
}

struct DrawnCase {
    const char* name;
    std::vector<std::string> arguments;  // "@" is the test's directory; the picture is @out.*
    const char* picture;                 // out.png or out.svg
    std::pair<int, int> size;
};

void PrintTo(const DrawnCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureDrawnTest : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(PictureDrawnTest, WholeOfTheSizeAskedAndNothingOnStderr)
{
    // Without gnuplot the program ends with status 2, so the case could tell nothing about the
    // picture.
    if (!gnuplot_installed()) HX_SKIP_OR_FAIL("gnuplot is not installed (Debian: gnuplot-nox)");
    const DrawnCase& c = GetParam();
    TempDir directory;
    write_tables(directory);
    const ProgramResult run = run_in(directory, c.arguments);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    const std::string out = (directory.path() / c.picture).string();
    // The message has to name the same full path that was passed after -o or --plot.
    EXPECT_NE(run.out.find("picture written to " + out), std::string::npos) << run.out;
    // The extension of the expected picture decides whether the size is read as that of a PNG or
    // of an SVG.
    EXPECT_EQ(picture_size(file_text(out), fs::path(out).extension() == ".png"), c.size);
}

// Cases without --size expect the default 900x700. 200x180 is the smallest size accepted, and the
// long thin canvases put one side at its minimum while the other is large.
const DrawnCase kDrawnCases[] = {
    {"plot_sine", {"plot", "@sine.mdx", "-o", "@out.png"}, "out.png", {900, 700}},
    {"plot_square_small",
     {"plot", "@square.mdx", "-o", "@out.png", "--size", "320x240"},
     "out.png",
     {320, 240}},
    {"plot_square_smallest_db",
     {"plot", "@square.mdx", "-o", "@out.png", "--size", "200x180", "--scale", "db"},
     "out.png",
     {200, 180}},
    {"plot_deep_smallest_svg",
     {"plot", "@deep.mdx", "-o", "@out.svg", "--size", "200x180"},
     "out.svg",
     {200, 180}},
    {"plot_deep_linear_wide_low",
     {"plot", "@deep.mdx", "-o", "@out.png", "--size", "2000x180", "--scale", "linear"},
     "out.png",
     {2000, 180}},
    {"plot_deep_log_narrow_high",
     {"plot", "@deep.mdx", "-o", "@out.svg", "--size", "200x1500", "--scale", "log"},
     "out.svg",
     {200, 1500}},
    {"check_plot", {"check", "@deep.mdx", "--plot", "@out.png"}, "out.png", {900, 700}},
    {"check_plot_small_svg",
     {"check", "@square.mdx", "--plot", "@out.svg", "--size", "240x200", "--scale", "log"},
     "out.svg",
     {240, 200}},
};

// The case name becomes part of the test's name, so it has to be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, PictureDrawnTest, ::testing::ValuesIn(kDrawnCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* prints;  // on stdout or stderr
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PictureRefusedTest, NoPicture)
{
    // Needed for refusals too: check --plot ends with status 2 where gnuplot is absent, while
    // check_plot_errors expects 1 and the message about the table.
    if (!gnuplot_installed()) HX_SKIP_OR_FAIL("gnuplot is not installed (Debian: gnuplot-nox)");
    const RefusedCase& c = GetParam();
    TempDir directory;
    write_tables(directory);
    const ProgramResult run = run_in(directory, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(c.prints), std::string::npos) << run.out << run.err;
    EXPECT_FALSE(fs::exists(directory.path() / "out.png"));
}

// Status 2 stands for a request that is wrong in itself, 1 for a table with errors. The two size
// cases lie one pixel below the minimum, 199 for the width and 179 for the height.
const RefusedCase kRefusedCases[] = {
    {"bad_scale",
     {"plot", "@sine.mdx", "-o", "@out.png", "--scale", "decibel"},
     2,
     "plot: --scale needs linear, log or db, not \"decibel\""},
    {"too_narrow",
     {"plot", "@sine.mdx", "-o", "@out.png", "--size", "199x700"},
     2,
     "--size needs WxH, at least 200x180"},
    {"too_low",
     {"check", "@sine.mdx", "--plot", "@out.png", "--size", "900x179"},
     2,
     "--size needs WxH, at least 200x180"},
    {"check_plot_errors",
     {"check", "@error.mdx", "--plot", "@out.png"},
     1,
     "error.mdx: errors found: no picture drawn"},
    {"check_plot_two_files",
     {"check", "@sine.mdx", "@deep.mdx", "--plot", "@out.png"},
     2,
     "--plot draws one FILE, not 2"},
    {"check_scale_without_plot",
     {"check", "@sine.mdx", "--scale", "db"},
     2,
     "--scale is the scale of the --plot picture"},
    {"check_size_without_plot",
     {"check", "@sine.mdx", "--size", "400x300"},
     2,
     "--size is the size of the picture of --plot"},
    {"check_plot_bad_extension", {"check", "@sine.mdx", "--plot", "@out.gif"}, 2, ".png or .svg"},
};

INSTANTIATE_TEST_SUITE_P(Commands, PictureRefusedTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// PATH names only the test's directory, which holds tables and no gnuplot. The table is clean, so
// status 2 comes from the absent gnuplot, and the empty stdout shows that no check summary was
// printed first.
TEST(CheckPlot, WithoutGnuplotNothingIsCheckedOrDrawn)
{
    TempDir directory;
    write_tables(directory);
    const std::string out = (directory.path() / "out.png").string();
    // Started directly because run_in has no parameter for an environment.
    const ProgramResult run = run_program_of_test(
        {HARMONODE_MDX_PROGRAM, "check", (directory.path() / "sine.mdx").string(), "--plot", out},
        "", {"PATH=" + directory.path().string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("gnuplot is not installed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("gnuplot-nox"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace

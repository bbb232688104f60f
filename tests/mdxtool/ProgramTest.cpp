// harmonode-mdx run as a user runs it: help, exit statuses, the check summary, convert
// and its exactness, plot and its pictures.
#include "hosts/mdxfiles/MdxCheck.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/Bits.h"
#include "tests/support/FileText.h"
#include "tests/support/PictureFile.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using mdxfiles::check_mdx_file;
using mdxfiles::CheckOptions;
using mdxfiles::kKeepAllRows;
using mdxfiles::MdxCheckResult;
using mdxfiles::SeriesRow;

namespace {

namespace fs = std::filesystem;

std::string mdx_program()
{
    return HARMONODE_MDX_PROGRAM;
}

// Puts the program in front of the arguments. The environment entries have the form NAME=value;
// the tests use them to choose which gnuplot, if any, is found on PATH.
ProgramResult run_mdx(std::vector<std::string> arguments,
                      const std::vector<std::string>& environment = {})
{
    arguments.insert(arguments.begin(), mdx_program());
    return run_program_of_test(arguments, "", environment);
}

std::string example(const std::string& name)
{
    return source_dir() + "/examples/" + name;
}

// Three examples are single files. triangle.mdk is the header of a pair, whose values lie in a
// second file, so reading a pair is covered as well.
const char* const kExamples[] = {"mains.mdx", "sawtooth-double.mdx", "square-float.mdx",
                                 "triangle.mdk"};

TEST(MdxProgram, EverySubcommandHasHelp)
{
    for (const char* command : {"check", "convert", "plot"}) {
        const ProgramResult run = run_mdx({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        // rfind with position 0 can match only at the very start, so the usage line has to be the
        // first thing printed.
        EXPECT_EQ(run.out.rfind(std::string("Usage: harmonode-mdx ") + command, 0), 0u) << run.out;
        EXPECT_NE(run.out.find("Exit status"), std::string::npos) << command;
    }
}

struct StatusCase {
    const char* name;
    std::vector<std::string> arguments;  // "@" is replaced by the test's directory
    int status;
    const char* prints;  // on stdout or stderr
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case runs in a fresh directory with the same three tables; only the arguments and the
// expected result differ.
class CheckStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CheckStatusTest, ExitStatus)
{
    TempDir directory;
    directory.write("clean.mdx", "LEN:=1\nEND:=\n50;1;0;\n");
    // A negative frequency is only a warning, so this table tells a plain check, status 0, from
    // --strict, status 1.
    directory.write("warning.mdx", "LEN:=1\nEND:=\n-50;1;0;\n");
    directory.write("error.mdx", "LEN:=1\nEND:=\n50;1,5;0;\n");
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        // "@clean.mdx" becomes a path in the directory, and "@" alone, as given to --host-dir,
        // becomes the directory itself.
        if (argument[0] == '@') argument = (directory.path() / argument.substr(1)).string();
    }
    const ProgramResult run = run_mdx(arguments);
    EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(GetParam().prints), std::string::npos) << run.out << run.err;
}

// Status 0 covers clean tables and warnings, 1 a table with errors or, under --strict, warnings,
// and 2 a bad request or a file that can not be read. In "missing" both kinds occur and 2 wins
// over the 1 that error.mdx alone would give. The 3 in error.mdx:3 is the line in the file: two
// header lines come before the row.
const StatusCase kStatusCases[] = {
    {"clean", {"check", "@clean.mdx"}, 0, "1 row, DC 0, 50 to 50 Hz"},
    {"warning", {"check", "@warning.mdx"}, 0, "warning: negative frequency -50"},
    {"warning_strict", {"check", "--strict", "@warning.mdx"}, 1, "warning:"},
    {"error", {"check", "@clean.mdx", "@error.mdx"}, 1, "error.mdx:3: error: amplitude \"1,5\""},
    {"missing", {"check", "@error.mdx", "@missing.mdx"}, 2, "missing.mdx: error: can not be"},
    {"bare_name_in_host_dir", {"check", "--host-dir", "@", "clean.mdx"}, 0, "1 row"},
    {"unknown_option", {"check", "--fast", "@clean.mdx"}, 2, "check: unknown option --fast"},
    {"no_file", {"check", "--strict"}, 2, "no file given"},
    {"bad_dt", {"check", "--dt", "0", "@clean.mdx"}, 2, "--dt needs a number above 0, not \"0\""},
    {"convert_without_format", {"convert", "@clean.mdx", "-o", "@out.mdx"}, 2, "--format"},
    {"plot_bad_extension", {"plot", "@clean.mdx", "-o", "@out.gif"}, 2, ".png or .svg"},
    {"plot_bad_size", {"plot", "@clean.mdx", "-o", "@out.png", "--size", "12"}, 2, "WxH"},
};

INSTANTIATE_TEST_SUITE_P(Runs, CheckStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(MdxProgram, CheckSummaryOfTheMainsExample)
{
    const ProgramResult run = run_mdx({"check", example("mains.mdx")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The common period is the inverse of the fundamental: 1 / 50 Hz = 0.02 s.
    EXPECT_NE(run.out.find("4 rows, DC 0, 50 to 350 Hz, fundamental 50 Hz (common period 0.02 s)"),
              std::string::npos)
        << run.out;
    // The library's own run of this file reaches +-324.277 (examples/mains.csv).
    EXPECT_NE(run.out.find("peak |e(t)| 324.27"), std::string::npos) << run.out;
}

// Reads a table in this process through the checker instead of running the program, so values can
// be compared as doubles rather than as printed text. An error in the table fails the test but
// still returns the rows, so callers check the number of rows themselves.
std::vector<SeriesRow> table_of(const std::string& path)
{
    CheckOptions options;
    // The comparison needs every row, so the number kept must not be limited.
    options.rows_to_keep = kKeepAllRows;
    const MdxCheckResult result = check_mdx_file(path, options);
    EXPECT_FALSE(result.has_errors()) << path;
    return result.rows;
}

TEST(MdxConvert, EveryExampleIntoEveryFormatAndBack)
{
    TempDir directory;
    for (const char* name : kExamples) {
        const std::vector<SeriesRow> original = table_of(example(name));
        // With no rows the loop over the values below would compare nothing and pass.
        ASSERT_FALSE(original.empty()) << name;
        for (const char* format : {"text", "binary8", "pair", "binary4"}) {
            // A pair is named by its .mdk header, the other formats by one .mdx file. The format
            // is part of the name, so within one example no output replaces another.
            const bool pair = std::string(format) == "pair";
            const std::string out =
                (directory.path() / (std::string(format) + (pair ? ".mdk" : ".mdx"))).string();
            const ProgramResult run =
                run_mdx({"convert", example(name), "-o", out, "--format", format});
            ASSERT_EQ(run.status, 0) << name << " " << format << ": " << run.err;
            const std::vector<SeriesRow> back = table_of(out);
            // Has to stop the test on a difference, because the loop uses one index for both
            // tables.
            ASSERT_EQ(back.size(), original.size()) << name << " " << format;
            const bool single = std::string(format) == "binary4";
            for (std::size_t i = 0; i < back.size(); ++i) {
                // binary4 stores 4-byte floats, so the expected value is the original rounded to
                // float and widened again: 0.1 comes back as about 0.100000001. The other formats
                // must return the double unchanged.
                const auto expected = [&](double value) {
                    return single ? static_cast<double>(static_cast<float>(value)) : value;
                };
                // Comparing bits allows no tolerance and also tells 0 from -0, which == would
                // treat as equal.
                EXPECT_EQ(bits(back[i].frequency), bits(expected(original[i].frequency)));
                EXPECT_EQ(bits(back[i].amplitude), bits(expected(original[i].amplitude)));
                EXPECT_EQ(bits(back[i].phase), bits(expected(original[i].phase)));
            }
        }
    }
}

TEST(MdxConvert, Binary4SaysHowManyValuesLostPrecision)
{
    TempDir directory;
    // Two rows of three make six values. 50, 0, 150 and 0.5 are exact as floats; 0.1 and 0.3 are
    // not, hence 2 of 6.
    const std::string in = directory.write("in.mdx", "LEN:=2\nEND:=\n50;0.1;0;\n150;0.5;0.3;\n");
    const ProgramResult run = run_mdx(
        {"convert", in, "-o", (directory.path() / "out.mdx").string(), "--format", "binary4"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("2 of 6 values lost precision"), std::string::npos) << run.out;
}

struct RefusedCase {
    const char* name;
    std::string content;
    int status;
    const char* says;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedInputTest : public ::testing::TestWithParam<RefusedCase> {};

// Whatever is wrong with the input: one line naming the file, and no output file at all.
// plot asks for gnuplot before it reads the input: a stand-in on PATH (never started, the
// input is refused first) lets the refusal show on a machine without gnuplot too.
TEST_P(RefusedInputTest, OneLineAndNoOutput)
{
    const RefusedCase& c = GetParam();
    TempDir directory;
    const std::string in = directory.write("in.mdx", c.content);
    TempDir tools;
    const std::string gnuplot = tools.write("bin/gnuplot", "#!/bin/sh\nexit 1\n");
    // A search of PATH passes over a file without execute permission.
    fs::permissions(gnuplot, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string with_gnuplot = "PATH=" + (tools.path() / "bin").string() +
                                     (path != nullptr ? ":" + std::string(path) : "");
    for (const char* command : {"convert", "plot"}) {
        const std::string out =
            (directory.path() / (std::string(command) == "plot" ? "out.png" : "out.mdx")).string();
        std::vector<std::string> arguments = {command, in, "-o", out};
        // convert refuses to run without --format, and that refusal would hide the one under test.
        if (std::string(command) == "convert")
            arguments.insert(arguments.end(), {"--format", "text"});
        const ProgramResult run = run_mdx(arguments, {with_gnuplot});
        EXPECT_EQ(run.status, c.status) << command << ": " << run.err;
        // One newline means one line: a second message or a usage text after it would fail here.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(in), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(fs::directory_iterator(directory.path()) != fs::directory_iterator());
        EXPECT_FALSE(fs::exists(out)) << command;
        // The one entry is in.mdx itself. Counting also finds a temporary file left under a name
        // this test does not know.
        EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()),
                  1)
            << command << ": something was left behind";
    }
}

// The garbage is given with its length because it holds zero bytes, where a plain C string would
// end. nan_values has two bad values, and the second is only counted, which keeps the message on
// one line. The cut block needs 1 row x 3 values x 8 bytes = 24 bytes but holds 20, so it ends 4
// bytes into the third value.
const RefusedCase kRefusedCases[] = {
    {"binary_garbage", std::string("\x89\x00\xff\x13garbage\x00\x01", 14), 1, "no header keys"},
    {"nan_values", "LEN:=2\nEND:=\n50;nan;0;\n150;1;nan;\n", 1, "not a finite number (and 1 more"},
    {"cut_binary_block", "TYP:=8\nDIM:=3\nLEN:=1\nEND:=\n0123456789abcdef0123", 1,
     "end inside a value"},
    {"refused_by_the_library", "LEN:=3\nEND:=\n50;1;0;\n", 1, "only 1 data lines follow"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, RefusedInputTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

struct FailedOutputCase {
    const char* name;
    std::vector<std::string> arguments;  // "@NAME" is a file in the test's directory
    bool failing_gnuplot;                // PATH holds only a gnuplot that draws nothing
    const char* says;
};

void PrintTo(const FailedOutputCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes a snapshot of a folder, from relative path to content, with subfolders under a fixed
// marker. Comparing two snapshots shows added, removed and changed files at once.
std::map<std::string, std::string> files_in(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? file_text(entry.path().string()) : "(folder)";
    }
    return files;
}

class FailedOutputTest : public ::testing::TestWithParam<FailedOutputCase> {};

// A command that fails after it began to write leaves the outputs of the run before as
// they were, and nothing new beside them.
TEST_P(FailedOutputTest, LeavesAnExistingOutputAsItWas)
{
    const FailedOutputCase& c = GetParam();
    TempDir directory;
    directory.write("clean.mdx", "LEN:=1\nEND:=\n50;1;0;\n");
    directory.write("refused.mdx", "LEN:=3\nEND:=\n50;1;0;\n");
    directory.write("large.mdx", "LEN:=2\nEND:=\n0;1;0;\n50;1e300;0;\n");
    // These stand for the outputs of an earlier run; the text "old" shows whether a failed command
    // touched them.
    for (const char* name : {"out.mdx", "out.png", "pair.mda"}) directory.write(name, "old\n");
    // A folder in the place of the header makes writing it fail whatever rights the user has. The
    // data file pair.mda must then keep its old content too.
    fs::create_directory(directory.path() / "pair.mdk");
    // The script reads its input to the end, so that a program writing to it does not meet a
    // closed pipe, and then fails. It uses only what is built into the shell, because PATH offers
    // nothing else in that case.
    const std::string gnuplot =
        directory.write("bin/gnuplot", "#!/bin/sh\nwhile read -r line; do :; done\nexit 1\n");
    fs::permissions(gnuplot, fs::perms::owner_all);
    // Taken after the last file is set up, so any later difference comes from the command.
    const auto before = files_in(directory.path());

    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
        if (argument[0] == '@') argument = (directory.path() / argument.substr(1)).string();
    }
    std::vector<std::string> environment;
    // PATH is replaced rather than extended, so an installed gnuplot can not be found instead.
    if (c.failing_gnuplot) environment.push_back("PATH=" + (directory.path() / "bin").string());
    const ProgramResult run = run_mdx(arguments, environment);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(files_in(directory.path()), before);
}

// The cases fail at different stages: reading the input, opening the second file of a pair,
// drawing, narrowing 1e300 to a float, and writing the data. /dev/full can be opened but refuses
// what is written to it, so that failure shows only when the data goes out.
const FailedOutputCase kFailedOutputCases[] = {
    {"refused_input",
     {"convert", "@refused.mdx", "-o", "@out.mdx", "--format", "text"},
     false,
     "only 1 data lines follow"},
    {"pair_whose_header_can_not_be_written",
     {"convert", "@clean.mdx", "-o", "@pair.mda", "--format", "pair"},
     false,
     "pair.mdk: can not be written"},
    {"gnuplot_draws_nothing",
     {"plot", "@clean.mdx", "-o", "@out.png"},
     true,
     "gnuplot did not draw the picture"},
    {"beyond_single_precision",
     {"convert", "@large.mdx", "-o", "@out.mdx", "--format", "binary4"},
     false,
     "out.mdx: row 2: the amplitude 1e+300 is beyond the range of a 4-byte float (binary4; "
     "largest 3.40282e+38); nothing is written"},
    {"full_device",
     {"convert", "@clean.mdx", "-o", "/dev/full", "--format", "text"},
     false,
     "/dev/full: can not be written: No space left on device"},
};

INSTANTIATE_TEST_SUITE_P(Runs, FailedOutputTest, ::testing::ValuesIn(kFailedOutputCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(MdxConvert, HugeClaimedBinaryBlockIsRefusedQuickly)
{
    TempDir directory;
    // The header claims 4000000000 x 4000000000 values of 8 bytes, about 1.28e20 bytes, more than
    // a 64-bit count can hold, while the block has 8 bytes, a single value.
    const std::string in =
        directory.write("in.mdx", "TYP:=8\nDIM:=4000000000\nLEN:=4000000000\nEND:=\n12345678");
    const ProgramResult run =
        run_mdx({"convert", in, "-o", (directory.path() / "out.mdx").string(), "--format", "text"});
    EXPECT_EQ(run.status, 1) << run.err;
    // What the library does here: without room for 96 GB of rows it refuses the file; where
    // the system promises them, it reads the one value the file holds.
    EXPECT_TRUE(run.err.find("Insufficient memory (96000000000 bytes needed)") !=
                    std::string::npos ||
                run.err.find("from row 0 on the library reads 0") != std::string::npos)
        << run.err;
}

bool gnuplot_installed()
{
    return run_program_of_test({"sh", "-c", "command -v gnuplot"}).status == 0;
}

TEST(MdxPlot, PicturesOfTheRequestedSize)
{
    if (!gnuplot_installed()) HX_SKIP_OR_FAIL("gnuplot is not installed (Debian: gnuplot-nox)");
    TempDir directory;
    struct Picture {
        const char* name;
        const char* size;
        std::pair<int, int> expected;
    };
    // The name with an apostrophe and spaces has to survive on its way to gnuplot. A null size
    // leaves --size out and expects the default 900x700.
    for (const Picture& picture : {Picture{"wave.png", "640x480", {640, 480}},
                                   Picture{"it's a wave.svg", "500x300", {500, 300}},
                                   Picture{"default.png", nullptr, {900, 700}}}) {
        const std::string out = (directory.path() / picture.name).string();
        std::vector<std::string> arguments = {"plot", example("mains.mdx"), "-o",
                                              out,    "--periods",          "2"};
        if (picture.size != nullptr) arguments.insert(arguments.end(), {"--size", picture.size});
        const ProgramResult run = run_mdx(arguments);
        // Stops here on failure, because the next check reads the picture file.
        ASSERT_EQ(run.status, 0) << run.err;
        const bool png = fs::path(out).extension() == ".png";
        EXPECT_EQ(picture_size(file_text(out), png), picture.expected) << picture.name;
    }
}

TEST(MdxPlot, WithoutGnuplotExitStatus2AndNoPicture)
{
    TempDir directory;
    const std::string out = (directory.path() / "wave.png").string();
    // The directory is empty, so no gnuplot is found on PATH. The table is a good one, so status 2
    // can not come from the input.
    const ProgramResult run =
        run_mdx({"plot", example("mains.mdx"), "-o", out}, {"PATH=" + directory.path().string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("gnuplot is not installed"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace

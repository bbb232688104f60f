// harmonode-sim and harmonode-spice run as users run them: the checker's warnings before
// the library's load, hints after its messages, --no-check, and that none of it changes
// the library's messages, the CSV or the exit status; harmonode-sim --plot.
#include "tests/sim/RunProgram.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lines of text that do not begin with prefix.
std::string without_lines_of(const std::string& text, const std::string& prefix)
{
    std::string kept;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        // The end lies one past the newline, or at the end of the text for an unfinished last
        // line. So newlines are kept and begin always moves on: "ab\ncd" gives the pieces 0 to 3
        // and 3 to 5.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(begin, end - begin);
        if (line.rfind(prefix, 0) != 0) kept += line;
        begin = end;
    }
    return kept;
}

ProgramResult run_sim(const std::string& directory, std::vector<std::string> arguments)
{
    // The vector was passed by value, so the caller's list stays as it was and can be used for a
    // second run.
    arguments.insert(arguments.begin(), {sim_program(), "--host-dir", directory});
    return run_program_of_test(arguments);
}

// The added text needs to be only a part of the line, so a case can stop before details it does
// not want to fix.
struct SimCase {
    const char* name;
    const char* file;  // wave.mdx
    std::vector<std::string> arguments;
    const char* added;  // a line the program adds, "" for none
};

void PrintTo(const SimCase& c, std::ostream* os)
{
    *os << c.name;
}

// The @ stands for the temporary directory, whose path is known only at run time. The cases cover
// a file that loads, one whose rows run out, an invalid call and a file with nothing to report.
const SimCase kSimCases[] = {
    {"warning_before_the_run",
     "LEN:=2\nEND:=\n50;325,27;0;\n150;1;0;\n",
     {"--ch", "wave.mdx", "--type", "V_Src"},
     "harmonode-sim: warning: @/wave.mdx:3: amplitude \"325,27\" has a decimal comma"},
    {"warning_before_a_refusal",
     "LEN:=3\nEND:=\n50;1;0;\n",
     {"--ch", "wave.mdx", "--type", "V_Src"},
     "harmonode-sim: warning: @/wave.mdx:1: LEN:=3 but only 1 data lines follow"},
    {"hint_after_invalid_call",
     "LEN:=1\nEND:=\n50;1;0;\n",
     {"--ch", "wave.mdx", "--type", "Vsrc"},
     "harmonode-sim: hint: TYPE 'Vsrc' is neither V_Src nor I_Src (in any case)"},
    {"nyquist_of_the_step",
     "LEN:=1\nEND:=\n50000;1;0;\n",
     {"--ch", "wave.mdx", "--type", "I_Src", "--tstop", "0.001"},
     "harmonode-sim: warning: @/wave.mdx:3: frequency 50000 is above the Nyquist frequency"},
    {"clean_file_adds_nothing",
     "LEN:=1\nEND:=\n50;1;0;\n",
     {"--ch", "wave.mdx", "--type", "V_Src"},
     ""},
};

class SimWarningsTest : public ::testing::TestWithParam<SimCase> {};

// Runs the same command twice, with and without --no-check, and takes the quiet run as the
// reference for what the library and the host do by themselves.
TEST_P(SimWarningsTest, AddsLinesAndChangesNothingElse)
{
    const SimCase& c = GetParam();
    TempDir directory;
    const std::string dir = directory.path().string();
    directory.write("wave.mdx", c.file);
    const ProgramResult checked = run_sim(dir, c.arguments);
    std::vector<std::string> quiet_arguments = c.arguments;
    quiet_arguments.push_back("--no-check");
    const ProgramResult quiet = run_sim(dir, quiet_arguments);

    std::string added = c.added;
    // Only the first @ is replaced, which is enough as no case has more than one.
    if (const auto at = added.find('@'); at != std::string::npos) added.replace(at, 1, dir);
    if (!added.empty()) {
        EXPECT_NE(checked.err.find(added), std::string::npos) << checked.err;
        // Warnings come before anything the library says.
        if (added.find("warning") != std::string::npos) {
            EXPECT_EQ(checked.err.rfind("harmonode-sim: warning: ", 0), 0u) << checked.err;
        }
    } else {
        // With nothing expected, the two error streams must be equal to the byte, so an unforeseen
        // line fails the test too.
        EXPECT_EQ(checked.err, quiet.err);
    }
    EXPECT_EQ(quiet.err.find("harmonode-sim: warning:"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("harmonode-sim: hint:"), std::string::npos) << quiet.err;
    // The library's messages, the CSV and the exit status are the same either way.
    EXPECT_EQ(checked.status, quiet.status);
    EXPECT_EQ(checked.out, quiet.out);
    // Once the warning and hint lines are taken out, what is left must be the quiet run's text in
    // the same order. A line added with another prefix would show up here.
    EXPECT_EQ(without_lines_of(without_lines_of(checked.err, "harmonode-sim: warning: "),
                               "harmonode-sim: hint: "),
              quiet.err);
}

INSTANTIATE_TEST_SUITE_P(Runs, SimWarningsTest, ::testing::ValuesIn(kSimCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(SimPlot, PictureOfTheRun)
{
    // command is built into the shell, so it has to be run through sh; its status is not 0 when
    // gnuplot is not found.
    if (run_program_of_test({"sh", "-c", "command -v gnuplot"}).status != 0) {
        HX_SKIP_OR_FAIL("gnuplot is not installed (Debian: gnuplot-nox)");
    }
    TempDir directory;
    const std::string picture = (directory.path() / "run.png").string();
    const ProgramResult run = run_sim(source_dir() + "/examples",
                                      {"--ch", "mains.mdx", "--type", "V_Src", "-o",
                                       (directory.path() / "run.csv").string(), "--plot", picture});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = file_text(picture);
    // The size is checked first because compare() throws when its start lies beyond the end of the
    // string. 24 bytes reach through the width and height of a PNG header.
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    // After the 8-byte signature come 4 bytes of chunk length, so the name of the first chunk
    // begins at byte 12.
    EXPECT_EQ(bytes.compare(12, 4, "IHDR"), 0);
}

TEST(SimPlot, WrongPictureNameIsAUsageErrorBeforeTheRun)
{
    TempDir directory;
    const std::string csv = (directory.path() / "run.csv").string();
    const ProgramResult run =
        run_sim(source_dir() + "/examples", {"--ch", "mains.mdx", "--type", "V_Src", "-o", csv,
                                             "--plot", (directory.path() / "run.gif").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("must end in .png or .svg"), std::string::npos) << run.err;
    // That the CSV does not exist shows the name was rejected before output was written.
    EXPECT_FALSE(fs::exists(csv));
}

#ifdef HX_SPICE_PROGRAM
TEST(SpiceWarnings, BeforeTheRunAndSilencedByNoCheck)
{
    TempDir directory;
    directory.write("wave.mdx", "LEN:=1\nEND:=\n50;1 V;0;\n");
    // The first line of a netlist is its title, and SPICE takes a line beginning with an asterisk
    // as a comment. CH is a bare name, yet the warning expected below shows it with the directory
    // that holds the netlist.
    const std::string netlist =
        directory.write("wave.cir",
                        "wave\n*harmonode V1 CH=wave.mdx TYPE=V_Src\nV1 a 0 external\nR1 a 0 1k\n"
                        ".tran 1e-4 1e-3\n.end\n");
    const std::string csv = (directory.path() / "out.csv").string();
    const ProgramResult checked = run_program_of_test({HX_SPICE_PROGRAM, "-o", csv, netlist});
    // Read now, because the second run writes to the same path and would replace it.
    const std::string checked_csv = file_text(csv);
    const ProgramResult quiet =
        run_program_of_test({HX_SPICE_PROGRAM, "--no-check", "-o", csv, netlist});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.err.rfind("harmonode-spice: warning: " + directory.path().string() +
                                    "/wave.mdx:3: amplitude \"1 V\" is not a number",
                                0),
              0u)
        << checked.err;
    EXPECT_EQ(quiet.err.find("warning"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.status, checked.status);
    // The file now holds the quiet run's output, so this compares the results of the two runs.
    EXPECT_EQ(file_text(csv), checked_csv);
}
#endif

}  // namespace

// harmonode-mdx export run as a user runs it: what it refuses and with which status, the
// comments it puts at the top (check's own summary), standard output, and the warning on a
// table too large for a subcircuit.
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

ProgramResult run_mdx(std::vector<std::string> arguments, const std::string& folder)
{
    arguments.insert(arguments.begin(), HARMONODE_MDX_PROGRAM);
    return run_program_of_test(arguments, folder);
}

// A table of this many rows: 50 Hz and its harmonics.
std::string harmonics_mdx(int rows)
{
    std::string text = "TYP:=A\nDIM:=3\nLEN:=" + std::to_string(rows) + "\nSEP:=;\nEND:=\n";
    for (int k = 1; k <= rows; ++k)
        text += std::to_string(50 * k) + ";" + std::to_string(1.0 / k) + ";0;\n";
    return text;
}

struct StatusCase {
    const char* name;
    std::vector<std::string> arguments;  // after "export"
    int status;
    const char* prints;  // on stderr
};

void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << c.name;
}

const StatusCase kStatusCases[] = {
    {"Written", {"wave.mdx", "-o", "out.lib", "--type", "V_Src"}, 0, ""},
    {"TypeInAnyCase", {"wave.mdx", "-o", "out.lib", "--type", "i_src"}, 0, ""},
    {"NoType", {"wave.mdx", "-o", "out.lib"}, 2, "export: --type V_Src|I_Src is needed"},
    {"WrongType", {"wave.mdx", "-o", "out.lib", "--type", "R"}, 2, "--type needs V_Src or I_Src"},
    {"WrongForm",
     {"wave.mdx", "-o", "out.lib", "--type", "V_Src", "--to", "pwl"},
     2,
     "--to needs sin-chain or b-source, not \"pwl\""},
    {"NameThatIsNoSpiceName",
     {"wave.mdx", "-o", "out.lib", "--type", "V_Src", "--name", "my wave"},
     2,
     "--name needs a letter, then letters, digits and _, not \"my wave\""},
    {"WrongCheck",
     {"wave.mdx", "-o", "out.lib", "--type", "V_Src", "--check", "off"},
     2,
     "--check needs error or warn"},
    {"NoFile", {"absent.mdx", "-o", "out.lib", "--type", "V_Src"}, 2, "absent.mdx"},
    {"ErrorsRefused",
     {"middle.mdx", "-o", "out.lib", "--type", "V_Src"},
     1,
     "harmonode-mdx: export: middle.mdx:7: frequency 0 after the first row"},
    {"ErrorsAsWarnings",
     {"middle.mdx", "-o", "out.lib", "--type", "V_Src", "--check", "warn"},
     0,
     "harmonode-mdx: warning: middle.mdx:7: frequency 0 after the first row"},
    {"RefusedByTheLibraryEvenWithWarn",
     {"broken.mdx", "-o", "out.lib", "--type", "V_Src", "--check", "warn"},
     1,
     "the library refuses the file"},
};

class ExportStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(ExportStatusTest, ExitStatus)
{
    TempDir folder;
    folder.write("wave.mdx", "TYP:=A\nDIM:=3\nLEN:=2\nEND:=\n0;0.5;0;\n50;10;0;\n");
    folder.write("middle.mdx", "TYP:=A\nDIM:=3\nLEN:=3\nEND:=\n50;1;0;\n60;1;0;\n0;0.2;0.5;\n");
    folder.write("broken.mdx", "TYP:=A\nDIM:=3\nLEN:=2\nEND:=\n50;1;0;\n60;1;0\n");
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.begin(), "export");
    const ProgramResult run = run_mdx(arguments, folder.path().string());
    EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
    EXPECT_NE(run.err.find(GetParam().prints), std::string::npos) << run.err;
    const bool written = std::filesystem::exists(folder.path() / "out.lib");
    EXPECT_EQ(written, GetParam().status == 0) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(Runs, ExportStatusTest, testing::ValuesIn(kStatusCases),
                         [](const testing::TestParamInfo<StatusCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(ExportProgram, HasHelp)
{
    const ProgramResult run = run_mdx({"export", "--help"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: harmonode-mdx export FILE -o OUT --type V_Src|I_Src", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("Exit status"), std::string::npos);
    const ProgramResult commands = run_mdx({"--help"}, "");
    EXPECT_NE(commands.out.find("  export FILE -o OUT --type V_Src|I_Src"), std::string::npos)
        << commands.out;
}

// The comments name the file and hold check's summary line for line; the name is the
// file's, made a SPICE name.
TEST(ExportProgram, CommentsHoldTheFileAndChecksSummary)
{
    TempDir folder;
    folder.write("mains 50Hz.mdx", harmonics_mdx(4));
    const ProgramResult check = run_mdx({"check", "mains 50Hz.mdx"}, folder.path().string());
    ASSERT_EQ(check.status, 0) << check.out << check.err;
    const ProgramResult run = run_mdx(
        {"export", "mains 50Hz.mdx", "-o", "mains.lib", "--type", "V_Src"}, folder.path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "4 rows written to mains.lib as .subckt mains_50Hz p n: 4 sources\n");
    const std::string text = file_text((folder.path() / "mains.lib").string());
    EXPECT_EQ(text.rfind("* mains_50Hz: the Harmonode series of mains 50Hz.mdx", 0), 0u) << text;
    std::istringstream summary(check.out);
    for (std::string line; std::getline(summary, line);) {
        EXPECT_NE(text.find("* " + line + "\n"), std::string::npos) << line << "\n" << text;
    }
    EXPECT_NE(text.find("\n.subckt mains_50Hz p n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n.ends mains_50Hz\n"), std::string::npos) << text;
}

TEST(ExportProgram, StandardOutputHoldsTheSubcircuitAlone)
{
    TempDir folder;
    folder.write("wave.mdx", harmonics_mdx(3));
    const ProgramResult run =
        run_mdx({"export", "wave.mdx", "-o", "-", "--type", "I_Src", "--to", "b-source"},
                folder.path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("* wave: ", 0), 0u) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 11), ".ends wave\n") << run.out;
    EXPECT_EQ(run.err, "");
}

// Up to 5000 rows a subcircuit is written without a word; beyond, with what it costs.
TEST(ExportProgram, WarnsOfATableTooLargeForASubcircuit)
{
    TempDir folder;
    for (const int rows : {5000, 5001}) {
        folder.write("wave.mdx", harmonics_mdx(rows));
        const ProgramResult run = run_mdx(
            {"export", "wave.mdx", "-o", "wave.lib", "--type", "V_Src"}, folder.path().string());
        ASSERT_EQ(run.status, 0) << run.err;
        if (rows == 5000) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.err.rfind("harmonode-mdx: warning: wave.lib: 5001 rows make a "
                                    "subcircuit of ",
                                    0),
                      0u)
                << run.err;
            EXPECT_NE(run.err.find("harmonode.cm"), std::string::npos) << run.err;
        }
    }
}

}  // namespace

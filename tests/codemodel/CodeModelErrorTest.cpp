// A harmonode device that cannot run, in the real ngspice: its message reaches ngspice's
// output naming the instance, ngspice stops before the analysis' first time step (never
// with "Timestep too small"), ngspice -b exits with a non-zero status (never by a
// signal), and valgrind finds nothing wrong in the code model or the library it loaded.
// A damaged MDX file is one that cannot run: the checker's error names its file and line.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/support/FourierTable.h"
#include "tests/support/RequireTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct ErrorCase {
    const char* name;
    std::string model;   // the model parameters
    std::string device;  // the A-device's port
    std::vector<std::string> said;
};

// A table whose second frequency has a letter O for a zero, and one with a decimal comma:
// the library would read 25 Hz and 325 V.
const char kLetterForZero[] = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n50;325;0;\n25O;10;0;\n";
const char kDecimalComma[] = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n50;325,5;0;\n250;10;0;\n";

const ErrorCase kCases[] = {
    {"MissingFile", "ch=\"nothere.mdx\" type=\"V_Src\"", "%vd(in 0)", {"nothere.mdx"}},
    {"WrongType",
     "ch=\"wave.mdx\" type=\"V_Scr\"",
     "%vd(in 0)",
     {"V_Src|I_Src", "harmonode: hint: type 'v_scr' is neither V_Src nor I_Src"}},
    {"NoFileGiven", "type=\"V_Src\"", "%vd(in 0)", {"V_Src|I_Src", "hint: file is missing"}},
    {"FileAndCh",
     "file=\"wave.mdx\" ch=\"wave.mdx\" type=\"V_Src\"",
     "%vd(in 0)",
     {"names its MDX file twice, with file and with ch: give only file=\"...\""}},
    {"LetterForZero",
     "ch=\"letter.mdx\" type=\"V_Src\"",
     "%vd(in 0)",
     {"harmonode: ./letter.mdx:7: frequency \"25O\" is not a number", "check=\"warn\""}},
    {"DecimalComma",
     "ch=\"comma.mdx\" type=\"V_Src\"",
     "%vd(in 0)",
     {"harmonode: ./comma.mdx:6: amplitude \"325,5\" has a decimal comma"}},
    {"UnknownCheck",
     "ch=\"wave.mdx\" type=\"V_Src\" check=\"maybe\"",
     "%vd(in 0)",
     {"check \"maybe\" is none of error, warn and off"}},
    {"VoltageSourceOnCurrentPort",
     "ch=\"wave.mdx\" type=\"V_Src\"",
     "%id(in 0)",
     {"needs a voltage port (%vd or %v), the device has a current port (%id or %i)"}},
    {"CurrentSourceOnVoltagePort",
     "ch=\"wave.mdx\" type=\"I_Src\"",
     "%v(in)",
     {"needs a current port (%id or %i), the device has a voltage port (%vd or %v)"}},
    {"MissingLibrary",
     "ch=\"wave.mdx\" type=\"V_Src\" lib=\"/nowhere/libharmonode.so\"",
     "%vd(in 0)",
     {"/nowhere/libharmonode.so"}},
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class CodeModelErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(CodeModelErrorTest, StopsTheAnalysisWithTheReason)
{
    if (!have_valgrind()) HX_SKIP_OR_FAIL("valgrind is not installed");
    const ErrorCase& c = GetParam();
    TempDir folder;
    folder.write("wave.mdx", mdx_text({{50.0, 1.0, 0.0}}));
    folder.write("letter.mdx", kLetterForZero);
    folder.write("comma.mdx", kDecimalComma);
    folder.write("circuit.cir", "Error\n.model wave harmonode(" + c.model + ")\na1 " + c.device +
                                    " wave\nR1 in 0 1k\n.tran 10u 1m\n.print tran v(in)\n.end\n");

    const BatchResult result = run_ngspice(folder, "circuit.cir", true);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("Instance: a1"), std::string::npos) << result.output;
    for (const std::string& text : c.said) {
        EXPECT_NE(result.output.find(text), std::string::npos) << text << "\n" << result.output;
    }
    EXPECT_NE(result.output.find("simulation(s) aborted"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("imestep too small"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Segmentation"), std::string::npos) << result.output;
    for (const std::string& record : records_of_ours(result.valgrind)) ADD_FAILURE() << record;
}

INSTANTIATE_TEST_SUITE_P(Devices, CodeModelErrorTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ErrorCase>& test) {
                             return std::string(test.param.name);
                         });

// check="warn" runs a damaged file as the library reads it and says what is wrong, once
// for all devices that use it; check="off" runs it without a word.
TEST(CodeModelCheckTest, WarnAndOffRunTheFileAsTheLibraryReadsIt)
{
    struct Case {
        const char* check;
        std::size_t warnings;
    };
    for (const Case& c : {Case{"warn", 1}, Case{"off", 0}}) {
        SCOPED_TRACE(c.check);
        TempDir folder;
        folder.write("letter.mdx", kLetterForZero);
        folder.write("circuit.cir", std::string("Warn\n.model wave harmonode(ch=\"letter.mdx\" "
                                                "type=\"V_Src\" check=\"") +
                                        c.check +
                                        "\")\na1 %vd(a 0) wave\na2 %vd(b 0) wave\nR1 a 0 1k\n"
                                        "R2 b 0 1k\n.tran 10u 1m\n" +
                                        write_data_control("tran.txt", {"v(a)", "v(b)"}) +
                                        ".end\n");

        const BatchResult result = run_ngspice(folder, "circuit.cir");
        const VectorTable tran = read_data((folder.path() / "tran.txt").string());
        ASSERT_GT(tran.rows.size(), 10u) << result.output;
        std::size_t warnings = 0;
        const std::string warning = "harmonode: warning: ./letter.mdx:7: frequency \"25O\"";
        for (std::size_t at = result.output.find(warning); at != std::string::npos;
             at = result.output.find(warning, at + 1)) {
            ++warnings;
        }
        EXPECT_EQ(warnings, c.warnings) << result.output;
        // The library's reading: 25 Hz for "25O".
        for (const std::vector<double>& row : tran.rows) {
            const double t = row[0];
            const double wave = 325.0 * std::sin(2.0 * std::numbers::pi * 50.0 * t) +
                                10.0 * std::sin(2.0 * std::numbers::pi * 25.0 * t);
            EXPECT_NEAR(row[tran.column("v(a)")], wave, 1e-9 * 325.0) << t;
        }
    }
}

}  // namespace

// A harmonode device that cannot run, in the real ngspice: its message reaches ngspice's
// output naming the instance, the analysis stops with an error, ngspice -b exits with a
// non-zero status (never by a signal), and valgrind finds nothing wrong in the code model
// or the library it loaded.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/support/FourierTable.h"
#include "tests/support/RequireTool.h"

#include <gtest/gtest.h>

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

const ErrorCase kCases[] = {
    {"MissingFile", "ch=\"nothere.mdx\" type=\"V_Src\"", "%vd(in 0)", {"nothere.mdx"}},
    {"WrongType", "ch=\"wave.mdx\" type=\"W_Src\"", "%vd(in 0)", {"V_Src|I_Src"}},
    {"NoFileGiven", "type=\"V_Src\"", "%vd(in 0)", {"V_Src|I_Src"}},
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
    folder.write("circuit.cir", "Error\n.model wave harmonode(" + c.model + ")\na1 " + c.device +
                                    " wave\nR1 in 0 1k\n.tran 10u 1m\n.print tran v(in)\n.end\n");

    const BatchResult result = run_ngspice(folder, "circuit.cir", true);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("Instance: a1"), std::string::npos) << result.output;
    for (const std::string& text : c.said) {
        EXPECT_NE(result.output.find(text), std::string::npos) << text << "\n" << result.output;
    }
    EXPECT_NE(result.output.find("simulation(s) aborted"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Segmentation"), std::string::npos) << result.output;
    for (const std::string& record : records_of_ours(result.valgrind)) ADD_FAILURE() << record;
}

INSTANTIATE_TEST_SUITE_P(Devices, CodeModelErrorTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ErrorCase>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace

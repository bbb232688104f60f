// ngspice's step control with harmonode.cm loaded by the .spiceinit the package installs
// (packaging/spiceinit.in: set xtrtol=7, then the code model): a bridge rectifier with a
// smoothing capacitor driven by a harmonode A-device takes no more accepted time points
// than the same bridge driven by the series as SIN sources in series, at ngspice's default
// settings, and reaches the same peak. Without xtrtol, ngspice would run the A-device's
// netlist at trtol 1 and take about a tenth more accepted points and five times the
// rejected ones.
//
// The two sources agree to the last bits, not in them (the SIN chain's node voltage is the
// solver's sum of the sources), and where the diodes switch such a difference can move a
// step: the two runs' counts then differ by a few points either way (1 to 6 more of about
// 2,030 for some tables here). The order of summation alone does as much: on the bridge of
// 200 rows the table gives 2,044 + 42 points, the same table with its rows in reverse
// order 2,038 + 35, exactly the SIN chain's, and the SIN chain in reverse order 2,037 + 36.
// So the count may exceed SIN's by kStepAllowance of it.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/spice/SineNetlist.h"
#include "tests/support/FileText.h"
#include "tests/support/FourierTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

const double kStepAllowance = 0.01;

struct StepControlCase {
    const char* name;
    std::vector<FourierRow> rows;
};

std::ostream& operator<<(std::ostream& out, const StepControlCase& step_case)
{
    return out << step_case.name;
}

// Mains of 325 V and harmonics 2 to COUNT at 30/k^1.5 V: a bridge that completes with
// either source (the diodes' series resistance and capacitance keep ngspice's matrix sound).
std::vector<FourierRow> mains_with_harmonics(int count)
{
    std::vector<FourierRow> rows = {{50.0, 325.0, 0.0}};
    for (int k = 2; k <= count; ++k) {
        rows.push_back({50.0 * k, 30.0 / std::pow(k, 1.5), 0.1 * k});
    }
    return rows;
}

const StepControlCase kCases[] = {
    {"OneRow", mains_with_harmonics(1)},
    {"FiftyRows", mains_with_harmonics(50)},
    {"TwoHundredRows", mains_with_harmonics(200)},
    {"ThousandRows", mains_with_harmonics(1000)},
};

std::string bridge_netlist(const std::string& source_lines)
{
    return "Bridge rectifier with a smoothing capacitor\n" + source_lines +
           "Rs s in 0.5\nRg n 0 1Meg\nD1 in p dm\nD2 0 p dm\nD3 n in dm\nD4 n 0 dm\n"
           "C1 p n 100u\nR1 p n 1k\n.model dm D(is=1e-12 n=1.2 rs=0.05 cjo=20p)\n"
           ".options acct\n.tran 20u 100m 0 50u\n.meas tran peak max v(p)\n.end\n";
}

// The installed example .spiceinit, naming the built code model.
std::string documented_spiceinit()
{
    std::string text = file_text(HX_SPICEINIT_TEMPLATE);
    const std::string placeholder = "@HARMONODE_CODE_MODEL@";
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), code_model());
    return text;
}

// A number that ngspice printed as "LABEL = NUMBER" (its acct statistics, a .meas result).
std::optional<double> printed_number(const std::string& output, const std::string& label)
{
    const std::regex pattern("(^|\\n)\\s*" + label + "\\s*=\\s*([-+0-9.eE]+)");
    std::smatch match;
    if (!std::regex_search(output, match, pattern)) return std::nullopt;
    return std::stod(match[2].str());
}

class CodeModelStepControlTest : public ::testing::TestWithParam<StepControlCase> {};

TEST_P(CodeModelStepControlTest, TakesNoMoreAcceptedPointsThanSinSources)
{
    const StepControlCase& step_case = GetParam();

    TempDir harmonode_folder;
    harmonode_folder.write("series.mdx", mdx_text(step_case.rows));
    harmonode_folder.write("bridge.cir", bridge_netlist(".model series harmonode(ch=\"series.mdx\" "
                                                        "type=\"V_Src\")\na1 %vd(s 0) series\n"));
    harmonode_folder.write(".spiceinit", documented_spiceinit());
    const BatchResult harmonode =
        run_ngspice(harmonode_folder, "bridge.cir", false, InitFile::kNone);

    TempDir sine_folder;
    sine_folder.write("bridge.cir",
                      bridge_netlist(sine_source_lines('V', "va", "s", "0", step_case.rows)));
    const BatchResult sine = run_ngspice(sine_folder, "bridge.cir", false, InitFile::kNone);

    ASSERT_EQ(harmonode.status, 0) << harmonode.output;
    ASSERT_EQ(sine.status, 0) << sine.output;
    EXPECT_NE(harmonode.output.find("Override trtol to 7 for xspice 'A' devices"),
              std::string::npos)
        << harmonode.output;

    const std::optional<double> harmonode_points =
        printed_number(harmonode.output, "Accepted timepoints");
    const std::optional<double> sine_points = printed_number(sine.output, "Accepted timepoints");
    ASSERT_TRUE(harmonode_points && sine_points) << harmonode.output << sine.output;
    EXPECT_LE(*harmonode_points, *sine_points * (1.0 + kStepAllowance));

    const std::optional<double> harmonode_peak = printed_number(harmonode.output, "peak");
    const std::optional<double> sine_peak = printed_number(sine.output, "peak");
    ASSERT_TRUE(harmonode_peak && sine_peak) << harmonode.output << sine.output;
    EXPECT_NEAR(*harmonode_peak, *sine_peak, 1e-3 * std::abs(*sine_peak));
}

INSTANTIATE_TEST_SUITE_P(Bridge, CodeModelStepControlTest, ::testing::ValuesIn(kCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace

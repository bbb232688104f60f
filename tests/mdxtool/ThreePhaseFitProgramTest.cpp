// harmonode-mdx fit of three channels as the phases of a three-phase set, run as a user runs
// it: the symmetrical components printed per harmonic order against hand-computed values,
// and the channels of a COMTRADE record fitted in one run.
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr double kPi = std::numbers::pi;

struct PhaseSet {
    const char* name;
    // Fundamental factors of phases a, b and c; the 3rd (10 V) and 5th (20 V) harmonics
    // are the same in every phase, a third of a period apart.
    double factor_a, factor_b, factor_c;
    // The figures the printout must give: |V1|, |V2|, |V0| of the fundamental, the 3rd
    // and the 5th, and the negative sequence unbalance in percent.
    double fundamental_positive, fundamental_negative, unbalance_percent;
};

std::ostream& operator<<(std::ostream& out, const PhaseSet& set)
{
    return out << set.name;
}

// 10 periods of 50 Hz at 10 kHz; phase b is phase a a third of a period later (its order-k
// row turned by -k 120 degrees), phase c a third earlier.
std::string phase_table(const PhaseSet& set)
{
    std::string text = "t,UA,UB,UC\n";
    char line[200];
    for (int n = 0; n < 2000; ++n) {
        const double t = n * 1e-4;
        const double w = 2 * kPi * 50 * t;
        auto phase = [&](double factor, double shift) {
            return 325 * factor * std::sin(w + shift) + 10 * std::sin(3 * (w + shift)) +
                   20 * std::sin(5 * (w + shift));
        };
        std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g,%.17g\n", t, phase(set.factor_a, 0.0),
                      phase(set.factor_b, -2 * kPi / 3), phase(set.factor_c, 2 * kPi / 3));
        text += line;
    }
    return text;
}

// The sequence table's lines "order Hz positive negative zero", by order.
std::map<int, std::vector<double>> sequence_lines(const std::string& out)
{
    std::map<int, std::vector<double>> lines;
    const std::size_t table = out.find("sequence components");
    if (table == std::string::npos) return lines;
    std::istringstream in(out.substr(table));
    std::string line;
    std::getline(in, line);  // the title
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int order = 0;
        double hz = 0, positive = 0, negative = 0, zero = 0;
        if (!(fields >> order >> hz >> positive >> negative >> zero)) break;
        lines[order] = {positive, negative, zero};
    }
    return lines;
}

// A balanced set: V1 = 325 at the fundamental, the 5th all negative sequence, the 3rd all
// zero sequence. Factors 1, 0.9, 1.1: with a = e^(j 2pi/3) and phasors Va = 325,
// Vb = 292.5 a^2, Vc = 357.5 a, V1 = (325 + 292.5 + 357.5) / 3 = 325 and
// V2 = (325 + 292.5 a + 357.5 a^2) / 3 = (32.5 a^2 - 32.5 a) / 3, of magnitude
// 32.5 sqrt 3 / 3 = 18.764; u2 = 0.1 / sqrt 3 = 5.7735 %.
const PhaseSet kSets[] = {
    {"Balanced", 1.0, 1.0, 1.0, 325.0, 0.0, 0.0},
    {"PhaseBLowCHigh", 1.0, 0.9, 1.1, 325.0, 32.5 / std::sqrt(3.0), 10.0 / std::sqrt(3.0)},
};

class MdxThreePhaseFit : public testing::TestWithParam<PhaseSet> {};

TEST_P(MdxThreePhaseFit, PrintsTheSequenceComponentsOfTheThreeChannels)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const PhaseSet& set = GetParam();
    const TempDir dir;
    const std::string input = dir.write("phases.csv", phase_table(set));
    const ProgramResult run =
        run_program_of_test({mdx_program(), "fit", input, "-o", (dir.path() / "run.mdx").string(),
                             "--all-columns", "--harmonics", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("UA, UB and UC as phases a, b and c:\n"), std::string::npos) << run.out;
    const std::map<int, std::vector<double>> lines = sequence_lines(run.out);
    ASSERT_EQ(lines.count(1) + lines.count(3) + lines.count(5), 3u) << run.out;
    const double tolerance = 1e-5;  // of the printed six digits
    EXPECT_NEAR(lines.at(1)[0], set.fundamental_positive, tolerance * 325) << run.out;
    EXPECT_NEAR(lines.at(1)[1], set.fundamental_negative, tolerance * 325) << run.out;
    EXPECT_NEAR(lines.at(1)[2], set.fundamental_negative, tolerance * 325) << run.out;
    EXPECT_NEAR(lines.at(3)[2], 10.0, tolerance * 10) << run.out;
    EXPECT_NEAR(lines.at(3)[0] + lines.at(3)[1], 0.0, tolerance * 10) << run.out;
    EXPECT_NEAR(lines.at(5)[1], 20.0, tolerance * 20) << run.out;
    EXPECT_NEAR(lines.at(5)[0] + lines.at(5)[2], 0.0, tolerance * 20) << run.out;
    const std::size_t unbalance = run.out.find("unbalance of the fundamental: negative/positive ");
    ASSERT_NE(unbalance, std::string::npos) << run.out;
    const double percent =
        std::strtod(run.out.c_str() + unbalance +
                        std::string("unbalance of the fundamental: negative/positive ").size(),
                    nullptr);
    EXPECT_NEAR(percent, set.unbalance_percent, 1e-4) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Sets, MdxThreePhaseFit, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<PhaseSet>& case_info) {
                             return std::string(case_info.param.name);
                         });

// Two channels give no sequence table: only three are a three-phase set.
TEST(MdxThreePhaseFit, TwoChannelsAreNoSet)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const TempDir dir;
    const std::string input = dir.write("phases.csv", phase_table(kSets[0]));
    const ProgramResult run =
        run_program_of_test({mdx_program(), "fit", input, "-o", (dir.path() / "run.mdx").string(),
                             "--column", "UA", "--column", "UB", "--harmonics", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("sequence components"), std::string::npos) << run.out;
}

// Every analog channel of a COMTRADE record, each into its file with one f0, primary and
// secondary values alike.
TEST(MdxComtradeChannels, EveryAnalogChannelIntoItsFile)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const TempDir dir;
    for (const char* name : {"FEEDER-2013.CFG", "FEEDER-2013.DAT"}) {
        fs::copy_file(fs::path(source_dir()) / "tests" / "waveform" / "fixtures" / name,
                      dir.path() / name);
    }
    const std::string input = (dir.path() / "FEEDER-2013.CFG").string();
    const ProgramResult run = run_program_of_test(
        {mdx_program(), "fit", input, "-o", (dir.path() / "feeder.mdx").string(), "--all-columns"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("common to the 2 channels"), std::string::npos) << run.out;
    for (const char* file : {"feeder-VA.mdx", "feeder-IA.mdx"}) {
        const std::string path = (dir.path() / file).string();
        ASSERT_TRUE(fs::exists(path)) << run.out;
        const ProgramResult check = run_program_of_test({mdx_program(), "check", path});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
    const ProgramResult twice =
        run_program_of_test({mdx_program(), "fit", input, "-o", (dir.path() / "twice.mdx").string(),
                             "--column", "VA", "--column", "1"});
    EXPECT_EQ(twice.status, 2) << twice.out;
    EXPECT_NE(twice.err.find("the channel VA is chosen twice"), std::string::npos) << twice.err;
}

}  // namespace

// What the instance sees of ngspice's solution: GetSVVal and GetDSVVal answer from the
// latest accepted point, so a source whose value follows them lags one point behind. The
// stand-in library makes its value from those answers (MisbehavingModel.cpp).
#include "tests/spice/SpiceProgram.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

VectorTable run_follower(const TempDir& folder, const std::string& netlist)
{
    folder.write("follow.cir", netlist);
    const SpiceResult result =
        run_spice({"--lib", misbehaving_library(), "-o", "follow.csv", "follow.cir"}, folder);
    EXPECT_EQ(result.status, 0) << result.err;
    return read_csv((folder.path() / "follow.csv").string());
}

// Sources whose value at point k is 1 + what they see of point k - 1, so that point k
// holds k + 1 volts.
struct FollowerCase {
    const char* name;
    const char* netlist;
};

const FollowerCase kFollowers[] = {
    // e = 1 + (V(in) - 1000 I) / 2 with I = -V(in) / 1k. With the branch current's sign
    // turned, e would stay 1.
    {"VoltageSourceSeesPinVoltagesAndBranchCurrent",
     "follow\n*harmonode V1 CH=follow-state.mdx TYPE=V_Src\nV1 in 0 external\nR1 in 0 1k\n"
     ".tran 1u 50u\n.end\n"},
    // e = 1 + I, driven into 1 ohm.
    {"CurrentSourceSeesItsOwnValue",
     "follow\n*harmonode I1 CH=follow-state.mdx TYPE=I_Src\nI1 0 in external\nR1 in 0 1\n"
     ".tran 1u 50u\n.end\n"},
};

HX_PRINTS_AS_NAME(FollowerCase)

class SpiceFollowerTest : public testing::TestWithParam<FollowerCase> {};

TEST_P(SpiceFollowerTest, SeesTheLastAcceptedPoint)
{
    TempDir folder;
    const VectorTable table = run_follower(folder, GetParam().netlist);
    const int in = table.column("in");
    ASSERT_GE(in, 0);
    ASSERT_GT(table.rows.size(), 10u);
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        EXPECT_EQ(table.rows[k][in], static_cast<double>(k) + 1.0) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Followers, SpiceFollowerTest, testing::ValuesIn(kFollowers), CaseName());

TEST(SpiceStateTest, DerivativesAreBackwardDifferencesOfAcceptedPoints)
{
    // e at point k = 1 + 1e-6 x the slope between points k-2 and k-1 (0 for k < 2).
    TempDir folder;
    const VectorTable table = run_follower(
        folder,
        "follow\n*harmonode V1 CH=follow-derivative.mdx TYPE=V_Src\nV1 in 0 external\nR1 in 0 1k\n"
        ".tran 1u 50u\n.end\n");
    const int in = table.column("in");
    ASSERT_GE(in, 0);
    ASSERT_GT(table.rows.size(), 10u);
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        double slope = 0.0;
        if (k >= 2) {
            const auto& before = table.rows[k - 2];
            const auto& last = table.rows[k - 1];
            slope = (last[in] - before[in]) / (last[0] - before[0]);
        }
        EXPECT_NEAR(table.rows[k][in], 1.0 + 1e-6 * slope, 1e-12) << k;
    }
}

}  // namespace

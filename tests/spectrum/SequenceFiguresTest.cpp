// Symmetrical components of three phases' rows on sets worked out by hand, with
// a = e^(j120°): V0 = (Va + Vb + Vc)/3, V1 = (Va + a·Vb + a²·Vc)/3, V2 = (Va + a²·Vb + a·Vc)/3,
// each phase's phasor A·e^(jφ) of its row A·sin(2π·f·t + φ).
#include "hosts/spectrum/SequenceFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <vector>

using mdxfiles::SeriesRow;
using spectrum::sequence_figures;
using spectrum::SequenceFigures;

namespace {

constexpr double kF0 = 50.0;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

std::vector<SeriesRow> fundamental(double amplitude, double degrees)
{
    return {{kF0, amplitude, radians(degrees)}};
}

struct SequenceCase {
    const char* name;
    std::vector<SeriesRow> a, b, c;
    double positive, negative, zero;  // of order 1
    std::optional<double> negative_unbalance, zero_unbalance;
    std::size_t rows_between = 0;
};

// The case by its name in test names and messages.
void PrintTo(const SequenceCase& c, std::ostream* out)
{
    *out << c.name;
}

const SequenceCase kCases[] = {
    // Magnitudes 1, 0.9, 1.1, 120° apart: Va = 1, Vb = 0.9·a², Vc = 1.1·a.
    //   V1 = (1 + 0.9·a³ + 1.1·a³)/3 = (1 + 0.9 + 1.1)/3 = 1
    //   V2 = (1 + 0.9·a⁴ + 1.1·a²)/3 = (1 + 0.9·a + 1.1·a²)/3
    //      = (1 - 0.45 - 0.55 + j(0.9 - 1.1)·√3/2)/3 = -j·0.1·√3/3, |V2| = 0.1/√3 = 0.0577350
    //   V0 = (1 + 0.9·a² + 1.1·a)/3 = (0 + j(1.1 - 0.9)·√3/2)/3, |V0| = 0.1/√3
    // so u2 = u0 = 5.7735 %.
    {"MagnitudesOneNineTenthsElevenTenths", fundamental(1.0, 0), fundamental(0.9, -120),
     fundamental(1.1, 120), 1.0, 0.1 / std::sqrt(3.0), 0.1 / std::sqrt(3.0), 0.1 / std::sqrt(3.0),
     0.1 / std::sqrt(3.0)},
    // Equal magnitudes, phase b 90° behind instead of 120°: a·Vb = e^(j30°), a²·Vc = 1,
    // a²·Vb = e^(j150°), a·Vc = e^(-j120°):
    //   |V1| = |2 + e^(j30°)|/3 = √(5 + 2√3)/3 = 0.969771
    //   V2 = (1 + e^(j150°) + e^(-j120°))/3 = (1 - √3/2 - 1/2 + j(1/2 - √3/2))/3,
    //   |V2| = (√3 - 1)/2·√2/3 = 2·sin 15°/3 = 0.172546
    //   V0 = (1 - j + e^(j120°))/3 = (1/2 + j(√3/2 - 1))/3, |V0| = 2·sin 15°/3 as well.
    {"PhaseBNinetyDegreesBehind", fundamental(1.0, 0), fundamental(1.0, -90), fundamental(1.0, 120),
     std::sqrt(5.0 + 2.0 * std::sqrt(3.0)) / 3.0, 2.0 * std::sin(radians(15)) / 3.0,
     2.0 * std::sin(radians(15)) / 3.0,
     (2.0 * std::sin(radians(15))) / std::sqrt(5.0 + 2.0 * std::sqrt(3.0)),
     (2.0 * std::sin(radians(15))) / std::sqrt(5.0 + 2.0 * std::sqrt(3.0))},
    // Phase b ahead, c behind (a-c-b rotation): Vb = 2·a, Vc = 2·a², so V2 = 2, V1 = V0 = 0
    // and the unbalance, against no positive sequence, is not defined.
    {"NegativeSequenceOnly", fundamental(2.0, 0), fundamental(2.0, 120), fundamental(2.0, -120),
     0.0, 2.0, 0.0, std::nullopt, std::nullopt},
    // A negative amplitude is the opposite phasor: -1 at 60° in phase b is 1 at -120°, so
    // the set is balanced.
    {"NegativeAmplitudeIsTheOppositePhasor", fundamental(1.0, 0), fundamental(-1.0, 60),
     fundamental(1.0, 120), 1.0, 0.0, 0.0, 0.0, 0.0},
    // One phase alone: Va = 3, Vb = Vc = 0 give V1 = V2 = V0 = 1, u2 = u0 = 100 %.
    {"OnePhaseAlone", fundamental(3.0, 0), {}, {}, 1.0, 1.0, 1.0, 1.0, 1.0},
    // Two rows of one order add as phasors: 0.5 + 0.5 at 0° is phase a's 1 at 0°; with the
    // DC row and a row at 1.5·f0 beside them (neither in the figures) a balanced set.
    {"RowsOfOneOrderAddAsPhasors",
     {{0, 7, 0}, {kF0, 0.5, 0}, {kF0, 0.5, 0}, {75, 1, 0}},
     fundamental(1.0, -120),
     fundamental(1.0, 120),
     1.0,
     0.0,
     0.0,
     0.0,
     0.0,
     1},
};

class SequenceOfSet : public testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceOfSet, GivesTheHandComputedComponents)
{
    const SequenceCase& c = GetParam();
    const SequenceFigures figures = sequence_figures(c.a, c.b, c.c, kF0);
    EXPECT_EQ(figures.f0, kF0);
    ASSERT_EQ(figures.orders.size(), 1u);
    EXPECT_EQ(figures.orders[0].order, 1u);
    EXPECT_NEAR(figures.orders[0].positive, c.positive, 1e-15);
    EXPECT_NEAR(figures.orders[0].negative, c.negative, 1e-15);
    EXPECT_NEAR(figures.orders[0].zero, c.zero, 1e-15);
    ASSERT_EQ(figures.negative_unbalance.has_value(), c.negative_unbalance.has_value());
    ASSERT_EQ(figures.zero_unbalance.has_value(), c.zero_unbalance.has_value());
    if (c.negative_unbalance) {
        EXPECT_NEAR(*figures.negative_unbalance, *c.negative_unbalance, 1e-15);
        EXPECT_NEAR(*figures.zero_unbalance, *c.zero_unbalance, 1e-15);
    }
    EXPECT_EQ(figures.rows_between, c.rows_between);
}

INSTANTIATE_TEST_SUITE_P(HandComputed, SequenceOfSet, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SequenceCase>& case_info) {
                             return std::string(case_info.param.name);
                         });

}  // namespace

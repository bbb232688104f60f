// A three-phase set made from phase a's rows: phase b a third of a period of f0 later, phase
// c a third earlier, so that the row of order k of b lags a's by k·120° and c's leads it by
// k·120°; DC the same in all; --unbalance's factors on the fundamental only. The set's
// symmetrical components then say what each harmonic is: the 5th negative sequence, the 7th
// positive, the 3rd zero.
#include "hosts/spectrum/SequenceFigures.h"
#include "hosts/spectrum/ThreePhaseSet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using mdxfiles::SeriesRow;
using spectrum::sequence_figures;
using spectrum::SequenceFigures;
using spectrum::three_phase_rows;
using spectrum::ThreePhaseRows;

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The same angle, or within 1e-12 rad of it, on the circle.
void expect_same_angle(double actual, double expected_degrees, const char* what)
{
    EXPECT_NEAR(std::remainder(actual - radians(expected_degrees), 2 * std::numbers::pi), 0.0,
                1e-12)
        << what << ": " << actual * 180.0 / std::numbers::pi << " degrees";
    EXPECT_GT(actual, -std::numbers::pi) << what;
    EXPECT_LE(actual, std::numbers::pi) << what;
}

// One row of phase a and what phases b and c hold, worked out by hand: b at phase_a - k·120,
// c at phase_a + k·120 (k = f/f0), amplitudes those of a but the fundamental's factors.
struct PhaseRowCase {
    SeriesRow a;       // phase in degrees here
    double b_degrees;  // phase_a - k·120 on the circle
    double c_degrees;  // phase_a + k·120
    double b_amplitude;
    double c_amplitude;
};

// f0 50 Hz, factors 1, 0.9, 1.1.
const PhaseRowCase kRows[] = {
    {{0, 10, 0}, 0, 0, 10, 10},               // DC: the same in all phases
    {{50, 325, 0}, -120, 120, 292.5, 357.5},  // k 1: only here the factors
    {{62.5, 4, 0}, -150, 150, 4, 4},          // between the harmonics: 1.25·120
    {{150, 30, 10}, 10, 10, 30, 30},          // k 3: 10 - 360, 10 + 360
    {{250, 20, 20}, 140, -100, 20, 20},       // k 5: 20 - 600 = -580, 20 + 600 = 620
    {{350, 10, -30}, -150, 90, 10, 10},       // k 7: -30 - 840 = -870, -30 + 840 = 810
    {{550, 2, 45}, 165, -75, 2, 2},           // k 11: 45 - 1320 = -1275, 45 + 1320 = 1365
};

std::vector<SeriesRow> phase_a()
{
    std::vector<SeriesRow> rows;
    for (const PhaseRowCase& c : kRows) {
        rows.push_back({c.a.frequency, c.a.amplitude, radians(c.a.phase)});
    }
    return rows;
}

TEST(ThreePhaseSet, PhaseBLagsAndPhaseCLeadsByKTimes120Degrees)
{
    const ThreePhaseRows set = three_phase_rows(phase_a(), 50.0, {1.0, 0.9, 1.1});
    for (const auto& phase : set.phases) ASSERT_EQ(phase.size(), std::size(kRows));
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const PhaseRowCase& c = kRows[i];
        SCOPED_TRACE(testing::Message() << c.a.frequency << " Hz");
        for (const auto& phase : set.phases) EXPECT_EQ(phase[i].frequency, c.a.frequency);
        EXPECT_EQ(set.phases[0][i].amplitude, c.a.amplitude);
        EXPECT_EQ(set.phases[0][i].phase, radians(c.a.phase));
        EXPECT_DOUBLE_EQ(set.phases[1][i].amplitude, c.b_amplitude);
        EXPECT_DOUBLE_EQ(set.phases[2][i].amplitude, c.c_amplitude);
        expect_same_angle(set.phases[1][i].phase, c.b_degrees, "phase b");
        expect_same_angle(set.phases[2][i].phase, c.c_degrees, "phase c");
    }
}

TEST(ThreePhaseSet, EachHarmonicIsTheSequenceItsOrderMakesIt)
{
    const ThreePhaseRows set = three_phase_rows(phase_a(), 50.0, {1.0, 1.0, 1.0});
    const SequenceFigures figures =
        sequence_figures(set.phases[0], set.phases[1], set.phases[2], 50.0);
    // Order, and the one sequence that carries all of its amplitude.
    struct Expected {
        std::size_t order;
        double positive, negative, zero;
    };
    const Expected expected[] = {
        {1, 325, 0, 0}, {3, 0, 0, 30}, {5, 0, 20, 0}, {7, 10, 0, 0}, {11, 0, 2, 0}};
    ASSERT_EQ(figures.orders.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(testing::Message() << "order " << expected[i].order);
        EXPECT_EQ(figures.orders[i].order, expected[i].order);
        EXPECT_NEAR(figures.orders[i].positive, expected[i].positive, 1e-12 * 325);
        EXPECT_NEAR(figures.orders[i].negative, expected[i].negative, 1e-12 * 325);
        EXPECT_NEAR(figures.orders[i].zero, expected[i].zero, 1e-12 * 325);
    }
    // A balanced set: no unbalance at all, and the row at 62.5 Hz in each phase left out.
    ASSERT_TRUE(figures.negative_unbalance && figures.zero_unbalance);
    EXPECT_EQ(*figures.negative_unbalance, 0.0);
    EXPECT_EQ(*figures.zero_unbalance, 0.0);
    EXPECT_EQ(figures.rows_between, 3u);
}

}  // namespace

// The summary of series whose DC value, fundamental, peak, RMS and THD are known.
#include "hosts/mdxfiles/SeriesSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using mdxfiles::evaluate_series;
using mdxfiles::SeriesRow;
using mdxfiles::SeriesSummary;
using mdxfiles::summarize_series;

namespace {

constexpr double kPi = std::numbers::pi;

struct SummaryCase {
    const char* name;
    std::vector<SeriesRow> rows;
    double dc;
    std::optional<double> fundamental;
    bool common_period;
    double peak;
    double rms;
    std::optional<double> thd;
};

void PrintTo(const SummaryCase& c, std::ostream* os)
{
    *os << c.name;
}

const SummaryCase kCases[] = {
    {"one_sine", {{50, 2, 0}}, 0, 50, true, 2, std::sqrt(2.0), 0},
    // The DC row counts its amplitude, and with phase pi/2 its amplitude again.
    {"dc_row_and_sine", {{0, 1.5, 0}, {50, 2, 0}}, 1.5, 50, true, 3.5, std::sqrt(2.25 + 2), 0},
    {"dc_row_with_phase", {{0, 1, kPi / 2}}, 2, std::nullopt, false, 2, 2, std::nullopt},
    {"third_harmonic", {{50, 3, 0}, {150, 4, 0}}, 0, 50, true, 0, 2.5 * std::sqrt(2.0), 4.0 / 3.0},
    // 100 and 150 Hz have the common period of 50 Hz, at which there is no row.
    {"no_row_at_the_common_divisor", {{100, 1, 0}, {150, 1, 0}}, 0, 50, true, 0, 1, std::nullopt},
    // Two rows of one frequency, opposite in phase, cancel.
    {"cancelling_rows",
     {{50, 1, 0}, {50, 1, kPi}, {100, 1, 0}},
     0,
     100,
     true,
     1,
     std::sqrt(0.5),
     0},
    // A negative frequency is the positive one with phase pi - phase: sin(-wt) + sin(wt) = 0.
    {"negative_frequency_cancels",
     {{-50, 1, 0}, {50, 1, 0}, {100, 1, 0}},
     0,
     100,
     true,
     1,
     std::sqrt(0.5),
     0},
    {"incommensurate",
     {{50, 1, 0}, {50 * std::sqrt(2.0), 0.5, 0}},
     0,
     50,
     false,
     0,
     std::sqrt(0.625),
     0.5},
};

class SeriesSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SeriesSummaryTest, KnownValues)
{
    const SummaryCase& c = GetParam();
    const SeriesSummary summary = summarize_series(c.rows, std::nullopt);
    EXPECT_EQ(summary.rows, c.rows.size());
    EXPECT_NEAR(summary.dc, c.dc, 1e-12);
    ASSERT_EQ(summary.fundamental.has_value(), c.fundamental.has_value());
    if (c.fundamental) {
        EXPECT_NEAR(*summary.fundamental, *c.fundamental, 1e-9);
    }
    EXPECT_EQ(summary.common_period, c.common_period);
    if (c.peak != 0) {
        EXPECT_NEAR(summary.peak, c.peak, 1e-6 * c.peak);
    }
    EXPECT_NEAR(summary.rms, c.rms, 1e-12);
    ASSERT_EQ(summary.thd.has_value(), c.thd.has_value());
    if (c.thd) {
        EXPECT_NEAR(*summary.thd, *c.thd, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Series, SeriesSummaryTest, ::testing::ValuesIn(kCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(SeriesSummary, PeakOfASquareWaveSeriesOverOnePeriod)
{
    // 4/pi * (sin x + sin 3x / 3): its peak is at x = pi/4 and x = 3pi/4, 4/pi * (2/3)*sqrt(2).
    const std::vector<SeriesRow> rows = {{1, 4 / kPi, 0}, {3, 4 / (3 * kPi), 0}};
    const SeriesSummary summary = summarize_series(rows, std::nullopt);
    EXPECT_DOUBLE_EQ(summary.span, 1.0);
    EXPECT_NEAR(summary.peak, 4 / kPi * 2 / 3 * std::sqrt(2.0), 1e-5);
}

TEST(SeriesSummary, EvaluatesInTheLibrarysOrder)
{
    const std::vector<SeriesRow> rows = {{0, 2, kPi / 2}, {1, 1, 0}};
    // DC 2, the DC row's own term 2*sin(pi/2), and sin(2*pi*0.25).
    EXPECT_EQ(evaluate_series(rows, 0.25), 5.0);
    EXPECT_EQ(evaluate_series({}, 1.0), 0.0);
}

}  // namespace

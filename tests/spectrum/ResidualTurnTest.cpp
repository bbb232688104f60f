// The residual RMS, whose series turns each batch's first angle through the small distance
// to the others (by the series of sine and cosine) or takes every sample's own sine where
// the distance is not small, against a residual of sines taken in long double one by one.
#include "hosts/mdxfiles/SeriesRow.h"
#include "hosts/spectrum/SeriesFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using mdxfiles::SeriesRow;
using mdxfiles::wrapped_phase;
using spectrum::residual_rms;

namespace {

struct TurnCase {
    const char* name;
    double start;      // the first sample's time
    double step;       // the mean step
    double irregular;  // each step varies by this share of it either way
};

constexpr double kF0 = 50.0;
constexpr std::size_t kSamples = 4000;
constexpr std::size_t kHarmonics = 20;

long double exact_series(const std::vector<SeriesRow>& rows, double t)
{
    long double sum = 0.0L;
    for (const SeriesRow& row : rows) {
        if (row.frequency == 0.0) {
            sum += row.amplitude;  // DC
            continue;
        }
        const long double cycles = static_cast<long double>(row.frequency) * t;
        const long double turns = cycles - std::floor(cycles);
        sum += row.amplitude * std::sin(2.0L * std::numbers::pi_v<long double> * turns +
                                        static_cast<long double>(row.phase));
    }
    return sum;
}

class ResidualTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(ResidualTurn, AgreesWithEachSamplesOwnSine)
{
    const TurnCase& c = GetParam();
    std::vector<SeriesRow> rows{{0.0, 0.25, 0.0}};
    for (std::size_t h = 1; h <= kHarmonics; ++h) {
        rows.push_back({static_cast<double>(h) * kF0, 1.0 / static_cast<double>(h),
                        wrapped_phase(0.3 * static_cast<double>(h))});
    }
    // Samples of the series plus a small pattern of known size, the residual's reference
    // taken from the samples as stored.
    std::vector<double> time, value;
    std::uint64_t state = 99;
    double t = c.start;
    long double squares = 0.0L;
    for (std::size_t i = 0; i < kSamples; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(state >> 11) * 0x1p-53;
        t += c.step * (1.0 + c.irregular * (2.0 * u - 1.0));
        const long double series = exact_series(rows, t);
        const double sample = static_cast<double>(series + (i % 3 == 0 ? 1e-10L : -0.5e-10L));
        time.push_back(t);
        value.push_back(sample);
        squares += (sample - series) * (sample - series);
    }
    const double expected = static_cast<double>(std::sqrt(squares / kSamples));
    const double got = residual_rms(rows, kF0, time, value, 0, kSamples - 1);
    // The series' own rounding in double is a few 1e-16 of its size (about 2.5); a sine
    // turned wrongly by as little as 1e-14 shows.
    EXPECT_NEAR(got, expected, 5e-14) << c.name;
}

// Fine steps (all turned), coarse steps (each sample's own sine), irregular steps, and
// steps so irregular that some batches span more than the turn's reach and some less.
INSTANTIATE_TEST_SUITE_P(
    Records, ResidualTurn,
    testing::Values(TurnCase{"fine", 0.0, 1e-5, 0.0}, TurnCase{"coarse", 0.0, 1e-3, 0.0},
                    TurnCase{"irregular", 0.0, 2e-5, 0.5}, TurnCase{"mixed", 0.0, 1.6e-5, 0.9}),
    [](const testing::TestParamInfo<TurnCase>& record) { return std::string(record.param.name); });

}  // namespace

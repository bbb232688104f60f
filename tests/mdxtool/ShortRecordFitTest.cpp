// harmonode-mdx fit on records too short for the spectrum's estimate of f0 and on records
// with a block of samples lost: f0 and the rows written against least squares on the samples
// present, computed here in long double (f0 by a golden-section search of the sum of
// squares, the rows by the normal equations at it).
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using mdxfiles::SeriesRow;

namespace {

constexpr long double kTwoPi = 2.0L * std::numbers::pi_v<long double>;
constexpr double kTrueF0 = 49.873;
constexpr std::size_t kHarmonics = 7;
constexpr double kRate = 10000.0;

double series_value(double t)
{
    double v = 0.25;
    for (std::size_t h = 1; h <= kHarmonics; ++h) {
        const double amplitude = h == 1 ? 100.0 : 12.0 / static_cast<double>(h * h);
        v += amplitude * std::sin(2.0 * std::numbers::pi * static_cast<double>(h) * kTrueF0 * t +
                                  0.2 * static_cast<double>(h));
    }
    return v;
}

struct Samples {
    std::vector<double> time, value;
};

// samples at kRate over periods of kTrueF0, those in [gap_at, gap_at + gap) left out; the
// numbers as the CSV holds them.
Samples record_samples(double periods, double gap_at, double gap)
{
    Samples samples;
    const std::size_t count = static_cast<std::size_t>(std::lround(periods / kTrueF0 * kRate));
    char text[64];
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        if (t >= gap_at && t < gap_at + gap - 0.5 / kRate) continue;
        std::snprintf(text, sizeof text, "%.17g", t);
        samples.time.push_back(std::strtod(text, nullptr));
        std::snprintf(text, sizeof text, "%.17g", series_value(t));
        samples.value.push_back(std::strtod(text, nullptr));
    }
    return samples;
}

// The least-squares coefficients (DC, then cos and sin of each harmonic) and sum of squares
// at f0, by the normal equations solved with partial pivoting.
std::pair<std::vector<long double>, long double> least_squares(const Samples& s, long double f0)
{
    const std::size_t size = 2 * kHarmonics + 1;
    std::vector<long double> a(size * (size + 1), 0.0L), column(size);
    auto columns_at = [&](double t) {
        column[0] = 1.0L;
        for (std::size_t h = 1; h <= kHarmonics; ++h) {
            const long double angle = kTwoPi * static_cast<long double>(h) * f0 * t;
            column[2 * h - 1] = std::cos(angle);
            column[2 * h] = std::sin(angle);
        }
    };
    for (std::size_t i = 0; i < s.time.size(); ++i) {
        columns_at(s.time[i]);
        for (std::size_t r = 0; r < size; ++r) {
            for (std::size_t c = 0; c < size; ++c) a[r * (size + 1) + c] += column[r] * column[c];
            a[r * (size + 1) + size] += column[r] * s.value[i];
        }
    }
    for (std::size_t k = 0; k < size; ++k) {
        std::size_t pivot = k;
        for (std::size_t r = k + 1; r < size; ++r) {
            if (std::fabs(a[r * (size + 1) + k]) > std::fabs(a[pivot * (size + 1) + k])) pivot = r;
        }
        for (std::size_t c = 0; c <= size; ++c)
            std::swap(a[k * (size + 1) + c], a[pivot * (size + 1) + c]);
        for (std::size_t r = 0; r < size; ++r) {
            if (r == k) continue;
            const long double factor = a[r * (size + 1) + k] / a[k * (size + 1) + k];
            for (std::size_t c = k; c <= size; ++c)
                a[r * (size + 1) + c] -= factor * a[k * (size + 1) + c];
        }
    }
    std::vector<long double> x(size);
    for (std::size_t k = 0; k < size; ++k) x[k] = a[k * (size + 1) + size] / a[k * (size + 1) + k];
    long double squares = 0.0L;
    for (std::size_t i = 0; i < s.time.size(); ++i) {
        columns_at(s.time[i]);
        long double fitted = 0.0L;
        for (std::size_t r = 0; r < size; ++r) fitted += x[r] * column[r];
        squares += (s.value[i] - fitted) * (s.value[i] - fitted);
    }
    return {x, squares};
}

long double reference_f0(const Samples& s)
{
    const long double ratio = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    long double a = 0.95L * kTrueF0, b = 1.05L * kTrueF0;
    long double c = b - ratio * (b - a), d = a + ratio * (b - a);
    long double sc = least_squares(s, c).second, sd = least_squares(s, d).second;
    for (int step = 0; step < 70; ++step) {
        if (sc < sd) {
            b = d, d = c, sd = sc, c = b - ratio * (b - a), sc = least_squares(s, c).second;
        } else {
            a = c, c = d, sc = sd, d = a + ratio * (b - a), sd = least_squares(s, d).second;
        }
    }
    return 0.5L * (a + b);
}

struct ShortCase {
    const char* name;
    double periods;
    double gap_at;
    double gap;
};
HX_PRINTS_AS_NAME(ShortCase)

class ShortRecordFit : public testing::TestWithParam<ShortCase> {};

TEST_P(ShortRecordFit, F0AndRowsAreLeastSquaresOfTheSamplesPresent)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const ShortCase& c = GetParam();
    const Samples samples = record_samples(c.periods, c.gap_at, c.gap);
    std::string csv = "time,v\n";
    char line[96];
    for (std::size_t i = 0; i < samples.time.size(); ++i) {
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", samples.time[i], samples.value[i]);
        csv += line;
    }
    const TempDir dir;
    const std::string input = dir.write("record.csv", csv);
    const std::string out = (dir.path() / "record.mdx").string();
    const ProgramResult run = run_program_of_test(
        {mdx_program(), "fit", input, "-o", out, "--harmonics", std::to_string(kHarmonics)});
    ASSERT_EQ(run.status, 0) << run.err;
    const long double f0 = reference_f0(samples);
    const std::vector<long double> x = least_squares(samples, f0).first;
    const std::vector<SeriesRow> rows = text_mdx_rows(file_text(out));
    ASSERT_EQ(rows.size(), kHarmonics + 1) << run.out;
    EXPECT_NEAR(rows[0].amplitude, static_cast<double>(x[0]), 1e-8 * 100.0);
    EXPECT_NEAR(rows[1].frequency, static_cast<double>(f0), 1e-9 * kTrueF0) << run.out;
    for (std::size_t h = 1; h <= kHarmonics; ++h) {
        const SeriesRow& row = rows[h];
        const long double a = x[2 * h - 1], b = x[2 * h];
        EXPECT_NEAR(row.amplitude, static_cast<double>(std::hypot(a, b)), 1e-8 * 100.0) << h;
        EXPECT_NEAR(row.phase, static_cast<double>(std::atan2(a, b)), 1e-7) << h;
    }
}

INSTANTIATE_TEST_SUITE_P(Records, ShortRecordFit,
                         testing::Values(ShortCase{"OnePointTwoPeriods", 1.2, 0.0, 0.0},
                                         ShortCase{"OnePointSixPeriods", 1.6, 0.0, 0.0},
                                         ShortCase{"TwoAndAHalfPeriods", 2.5, 0.0, 0.0},
                                         ShortCase{"ThreePeriods", 3.0, 0.0, 0.0},
                                         ShortCase{"GapOfOneMillisecond", 50.0, 0.4, 0.001},
                                         ShortCase{"GapOfTwentyMilliseconds", 50.0, 0.4, 0.02},
                                         ShortCase{"GapOfFiftyMilliseconds", 50.0, 0.4, 0.05},
                                         ShortCase{"GapOfAHundredMilliseconds", 50.0, 0.4, 0.1}),
                         [](const testing::TestParamInfo<ShortCase>& case_info) {
                             return std::string(case_info.param.name);
                         });

}  // namespace

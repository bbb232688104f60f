// Lines between the harmonics against waveforms sampled from a known series with an
// interharmonic and a sub-harmonic added: each found with its frequency and amplitude, and
// f0 and the harmonics fitted without their bias, which a fit that ignores them has.
#include "hosts/spectrum/InterharmonicSearch.h"
#include "tests/spectrum/KnownSeries.h"

#include <gtest/gtest.h>

#include <cmath>

using mdxfiles::SeriesRow;
using spectrum::fit_clear_of_lines;
using spectrum::fit_waveform;
using spectrum::FitRequest;
using spectrum::FitResult;
using waveform::Waveform;

namespace {

TEST(FitLines, FoundAndFittedWithoutTheirBias)
{
    const double f0 = 49.9731;
    std::vector<SeriesRow> harmonics = known_series(f0, 20, 0.0);
    // 2 % and 0.5 % of the fundamental's 10, the interharmonic 13 Hz from the fundamental.
    const std::vector<SeriesRow> lines = {{21.1, 0.05, -0.7}, {37.3, 0.2, 0.4}};
    std::vector<SeriesRow> truth = harmonics;
    truth.insert(truth.end(), lines.begin(), lines.end());
    const double per_period = 200.3;
    const Waveform wave =
        sampled(truth, 0.0, 1.0 / (f0 * per_period), static_cast<std::size_t>(23.37 * per_period));
    FitRequest request;
    request.harmonics = 20;

    const FitResult biased = fit_waveform(wave, request);
    const FitResult fit = fit_clear_of_lines(wave, request);
    EXPECT_GT(std::fabs(biased.f0 - f0), 1e-5 * f0) << biased.f0;
    EXPECT_NEAR(fit.f0, f0, 1e-7 * f0);
    ASSERT_EQ(fit.lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(fit.lines[i].frequency, lines[i].frequency, 1e-6 * lines[i].frequency);
        EXPECT_NEAR(fit.lines[i].amplitude, lines[i].amplitude, 1e-5 * 10.0);
        EXPECT_NEAR(phase_difference(fit.lines[i].phase, lines[i].phase), 0.0, 1e-4);
    }
    ASSERT_EQ(fit.rows.size(), harmonics.size());
    double worst_biased = 0.0;
    for (std::size_t i = 0; i < harmonics.size(); ++i) {
        EXPECT_NEAR(fit.rows[i].amplitude, harmonics[i].amplitude, 1e-6 * 10.0) << "row " << i;
        worst_biased =
            std::max(worst_biased, std::fabs(biased.rows[i].amplitude - harmonics[i].amplitude));
    }
    EXPECT_GT(worst_biased, 1e-4 * 10.0) << worst_biased;
    // The rows leave the lines in the residual; written as rows, nothing is left.
    EXPECT_NEAR(fit.residual_rms, std::sqrt((0.05 * 0.05 + 0.2 * 0.2) / 2.0), 0.02 * 0.2);
    request.interharmonics = true;
    const FitResult written = fit_clear_of_lines(wave, request);
    EXPECT_EQ(written.rows.size(), harmonics.size() + lines.size());
    EXPECT_NEAR(written.rows.front().frequency, lines.front().frequency, 1e-4);
    EXPECT_LT(written.residual_rms, 1e-5 * 10.0);
}

TEST(FitLines, NoneInACleanSeries)
{
    const Waveform wave = sampled(known_series(50.0, 30, 1.0), 0.0, 1e-4, 4000, 1e-4, 3);
    FitRequest request;
    request.harmonics = 30;
    const FitResult fit = fit_clear_of_lines(wave, request);
    EXPECT_TRUE(fit.lines.empty());
    const FitResult plain = fit_waveform(wave, request);
    EXPECT_EQ(fit.f0, plain.f0);
    EXPECT_EQ(fit.residual_rms, plain.residual_rms);
}

}  // namespace

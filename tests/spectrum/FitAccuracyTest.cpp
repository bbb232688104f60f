// The fit against waveforms sampled from known series: the accuracy each way of taking the
// harmonics reaches, the estimate of an unknown fundamental, and noise.
#include "hosts/spectrum/FitError.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "tests/spectrum/KnownSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using mdxfiles::SeriesRow;
using spectrum::fit_waveform;
using spectrum::FitError;
using spectrum::FitMethod;
using spectrum::FitRequest;
using spectrum::FitResult;
using waveform::Waveform;

namespace {

double largest_amplitude(const std::vector<SeriesRow>& rows)
{
    double largest = 0.0;
    for (const SeriesRow& row : rows) largest = std::max(largest, std::fabs(row.amplitude));
    return largest;
}

struct AccuracyCase {
    const char* name;
    double f0;
    std::size_t harmonics;
    double dc;
    double start;       // first sample's time
    double periods;     // the record's length in periods (not whole: off the sample grid)
    double per_period;  // samples per period
    bool f0_given;
    double f0_tolerance;         // relative
    double amplitude_tolerance;  // times the largest amplitude
    double phase_tolerance;      // radians, for harmonics above a thousandth of the largest
    FitMethod method;
};

class FitAccuracy : public testing::TestWithParam<AccuracyCase> {};

TEST_P(FitAccuracy, RecoversTheKnownSeries)
{
    const AccuracyCase& c = GetParam();
    const std::vector<SeriesRow> truth = known_series(c.f0, c.harmonics, c.dc);
    const double step = 1.0 / (c.f0 * c.per_period);
    const std::size_t samples = static_cast<std::size_t>(c.periods * c.per_period);
    const Waveform wave = sampled(truth, c.start, step, samples);
    FitRequest request;
    if (c.f0_given) request.f0 = c.f0;
    request.harmonics = c.harmonics;
    const FitResult fit = fit_waveform(wave, request);

    EXPECT_EQ(fit.method, c.method);
    EXPECT_NEAR(fit.f0, c.f0, c.f0_tolerance * c.f0);
    ASSERT_EQ(fit.rows.size(), truth.size());
    const double largest = largest_amplitude(truth);
    for (std::size_t i = 0; i < truth.size(); ++i) {
        EXPECT_NEAR(fit.rows[i].frequency, truth[i].frequency, c.f0_tolerance * truth[i].frequency)
            << "row " << i;
        EXPECT_NEAR(fit.rows[i].amplitude, truth[i].amplitude, c.amplitude_tolerance * largest)
            << "row " << i;
        if (truth[i].frequency > 0.0) {
            EXPECT_NEAR(phase_difference(fit.rows[i].phase, truth[i].phase), 0.0, c.phase_tolerance)
                << "row " << i;
        } else {
            EXPECT_EQ(fit.rows[i].phase, 0.0);
        }
    }
    EXPECT_LT(fit.residual_rms, 10.0 * c.amplitude_tolerance * largest);
}

INSTANTIATE_TEST_SUITE_P(
    KnownSeries, FitAccuracy,
    testing::Values(
        // Uniform samples over a whole number of periods, f0 given, 50 harmonics.
        AccuracyCase{"WholePeriodsF0Given", 50.0, 50, 1.5, 0.0, 4.0, 400, true, 0.0, 1e-10, 1e-9,
                     FitMethod::sample_grid},
        AccuracyCase{"WholePeriodsLaterStart", 60.0, 50, -2.0, 12.345, 3.0, 256, true, 0.0, 1e-10,
                     1e-9, FitMethod::sample_grid},
        // f0 unknown, the record no whole number of periods.
        AccuracyCase{"UnknownF0PartPeriods", 49.9731, 20, 0.0, 0.0, 23.37, 200.3, false, 1e-8, 1e-6,
                     1e-5, FitMethod::hann_window},
        AccuracyCase{"UnknownF0FewPeriods", 1234.5678, 12, 3.0, 0.001, 6.61, 97.3, false, 1e-8,
                     1e-6, 1e-5, FitMethod::hann_window},
        // f0 given off the sample grid: the Hann sums.
        AccuracyCase{"GivenF0OffTheGrid", 50.0, 30, 0.0, 0.0, 10.5, 333.37, true, 0.0, 1e-8, 1e-7,
                     FitMethod::hann_window}),
    [](const testing::TestParamInfo<AccuracyCase>& case_info) {
        return std::string(case_info.param.name);
    });

// White noise 60 dB below the signal: each amplitude within what the residual predicts, the
// standard error sqrt(2/N) times the noise's RMS (which the residual estimates), five times over.
TEST(FitNoise, AmplitudesWithinWhatTheResidualPredicts)
{
    const double f0 = 50.0;
    const std::vector<SeriesRow> truth = known_series(f0, 10, 0.0);
    double signal_power = 0.0;
    for (const SeriesRow& row : truth) signal_power += 0.5 * row.amplitude * row.amplitude;
    const double noise = std::sqrt(signal_power) * 1e-3;  // -60 dB
    const std::size_t samples = 20000;
    const Waveform wave =
        sampled(truth, 0.0, 10.0 / (f0 * static_cast<double>(samples)), samples, noise, 7);
    for (const bool f0_given : {true, false}) {
        FitRequest request;
        if (f0_given) request.f0 = f0;
        request.harmonics = 10;
        const FitResult fit = fit_waveform(wave, request);
        EXPECT_NEAR(fit.residual_rms, noise, 0.05 * noise);
        const double predicted = fit.residual_rms * std::sqrt(2.0 / static_cast<double>(samples));
        const double margin = 5.0 * (f0_given ? 1.0 : 1.5) * predicted;
        // Without f0 the window holds 9 whole periods of the estimate: a little fewer samples.
        std::size_t harmonic = 0;
        for (const SeriesRow& row : fit.rows) {
            if (row.frequency == 0.0) continue;
            EXPECT_NEAR(row.amplitude, truth[harmonic].amplitude, margin)
                << (f0_given ? "f0 given" : "f0 estimated") << ", harmonic " << harmonic + 1;
            ++harmonic;
        }
        EXPECT_EQ(harmonic, truth.size());
    }
}

TEST(FitEnergy, TheFewestRowsThatHoldTheShare)
{
    // DC 1 (energy 1), harmonic 1 of amplitude 2 (energy 2), harmonic 3 of 1 (0.5),
    // harmonic 5 of 0.1 (0.005): 99% of 3.505 needs DC and harmonics 1 and 3.
    const std::vector<SeriesRow> truth = {
        {0.0, 1.0, 0.0}, {50.0, 2.0, 0.3}, {150.0, 1.0, -1.0}, {250.0, 0.1, 2.0}};
    const Waveform wave = sampled(truth, 0.0, 1e-4, 2000);
    FitRequest request;
    request.f0 = 50.0;
    request.energy = 0.99;
    const FitResult fit = fit_waveform(wave, request);
    ASSERT_EQ(fit.rows.size(), 3u);
    EXPECT_EQ(fit.rows[0].frequency, 0.0);
    EXPECT_EQ(fit.rows[1].frequency, 50.0);
    EXPECT_EQ(fit.rows[2].frequency, 150.0);
    EXPECT_NEAR(fit.residual_rms, 0.1 / std::sqrt(2.0), 1e-12);
}

TEST(FitNonUniform, SplineOntoWholePeriods)
{
    // Times that wander by up to a third of a step, as a simulator's time steps do.
    const double f0 = 100.0;
    const std::vector<SeriesRow> truth = known_series(f0, 8, 2.0);
    Waveform wave;
    for (std::size_t n = 0; n < 4000; ++n) {
        const double t =
            (static_cast<double>(n) + 0.33 * std::sin(0.37 * static_cast<double>(n))) * 1e-5;
        wave.time.push_back(t);
        wave.value.push_back(series_value(truth, t));
    }
    FitRequest request;
    request.harmonics = 8;
    const FitResult fit = fit_waveform(wave, request);
    EXPECT_FALSE(fit.uniform);
    EXPECT_EQ(fit.method, FitMethod::resampled);
    EXPECT_NEAR(fit.f0, f0, 1e-6 * f0);
    ASSERT_EQ(fit.rows.size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) {
        EXPECT_NEAR(fit.rows[i].amplitude, truth[i].amplitude, 1e-4 * 10.0) << "row " << i;
    }
}

TEST(FitEstimate, NoSignalIsRefused)
{
    Waveform wave;
    for (std::size_t n = 0; n < 100; ++n) {
        wave.time.push_back(static_cast<double>(n));
        wave.value.push_back(3.0);
    }
    EXPECT_THROW(fit_waveform(wave, FitRequest{}), FitError);
}

}  // namespace

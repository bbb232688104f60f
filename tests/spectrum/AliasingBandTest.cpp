// The Hann-windowed amplitudes that a fit on the sample grid takes from its transform for the
// aliasing finding, against the Hann sums of the same window's samples that the finding
// takes for any other fit: the same to the sums' rounding, and the same finding.
#include "hosts/spectrum/AliasingFinding.h"
#include "hosts/spectrum/HannSums.h"
#include "hosts/spectrum/HarmonicFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

using spectrum::aliasing_finding;
using spectrum::FitMethod;
using spectrum::FitRequest;
using spectrum::FitResult;
using spectrum::hann_sums;
using spectrum::HannSums;
using spectrum::UniformSamples;
using waveform::Waveform;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct BandCase {
    const char* name;
    double rate;  // samples per second
    double f0;    // a whole number of periods in the record
    double periods;
    std::function<double(double)> value;
    bool aliased;  // the finding is made
};

class AliasingBand : public testing::TestWithParam<BandCase> {};

TEST_P(AliasingBand, TransformsAmplitudesAreTheHannSums)
{
    const BandCase& c = GetParam();
    Waveform wave;
    const std::size_t count = static_cast<std::size_t>(std::lround(c.periods / c.f0 * c.rate));
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / c.rate;
        wave.time.push_back(t);
        wave.value.push_back(c.value(t));
    }
    wave.value_name = "v";
    FitRequest request;
    request.f0 = c.f0;
    const FitResult fit = spectrum::fit_waveform(wave, request);
    ASSERT_EQ(fit.method, FitMethod::sample_grid);
    ASSERT_FALSE(fit.hann_band.amplitudes.empty());
    ASSERT_EQ(fit.hann_band.first + fit.hann_band.amplitudes.size() - 1, fit.harmonics_available);

    const double step = 1.0 / c.rate;
    const UniformSamples samples{wave.value.data(), count, 0.0, step};
    const HannSums sums = hann_sums(samples, fit.window_begin, fit.window_end - fit.window_begin,
                                    fit.f0, fit.hann_band.first, fit.harmonics_available);
    double largest = 0.0;
    for (const double a : fit.hann_band.amplitudes) largest = std::max(largest, a);
    for (std::size_t k = 0; k < sums.sums.size(); ++k) {
        const double summed = 2.0 * std::abs(sums.sums[k]) / sums.weight;
        EXPECT_NEAR(fit.hann_band.amplitudes[k], summed, 1e-12 * std::max(1.0, largest))
            << "harmonic " << fit.hann_band.first + k;
    }

    FitResult summed_here = fit;
    summed_here.hann_band = {};
    const auto from_transform = aliasing_finding(wave, request, fit);
    const auto from_sums = aliasing_finding(wave, request, summed_here);
    ASSERT_EQ(from_transform.has_value(), c.aliased);
    ASSERT_EQ(from_sums.has_value(), c.aliased);
    if (c.aliased) {
        EXPECT_EQ(from_transform->text, from_sums->text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnTheSampleGrid, AliasingBand,
    testing::Values(BandCase{"SquareSampledTooSlowly", 1000.0, 50.0, 50.0,
                             [](double time) {
                                 return std::sin(kTwoPi * 50.0 * time + 0.1) >= 0.0 ? 1.0 : -1.0;
                             },
                             true},
                    BandCase{"MainsWithOddHarmonicsAt48k", 48000.0, 50.0, 10.0,
                             [](double time) {
                                 double v = 2.0;
                                 for (int h = 1; h < 16; h += 2)
                                     v += 325.0 / (h * h) *
                                          std::sin(kTwoPi * 50.0 * h * time + 0.1 * h);
                                 return v;
                             },
                             false},
                    BandCase{"LinesUpToTheNyquistFrequency", 1200.0, 60.0, 7.0,
                             [](double time) {
                                 double v = 0.0;
                                 for (int h = 1; h < 10; ++h)
                                     v += std::cos(kTwoPi * 60.0 * h * time + 0.3 * h);
                                 return v;
                             },
                             true}),
    [](const testing::TestParamInfo<BandCase>& case_info) {
        return std::string(case_info.param.name);
    });

}  // namespace

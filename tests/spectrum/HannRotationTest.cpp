// The Hann sums' phasors, advanced by one complex multiplication per sample and harmonic and
// set afresh from the exact angle every 256 samples, against sums whose every phasor comes
// from its own sine and cosine of an angle reduced in long double, summed in long double (so
// that the reference's rounding is far below what is measured).
#include "hosts/spectrum/HannSums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

using spectrum::hann_sums;
using spectrum::HannSums;
using spectrum::UniformSamples;

namespace {

struct RotationCase {
    const char* name;
    double frequency;
    double start;    // the first sample's time
    double seconds;  // the window's length (no whole number of periods, nor of steps)
    double rate;     // samples per second
    std::size_t harmonics;
};

constexpr long double kTwoPiL = 2.0L * std::numbers::pi_v<long double>;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

class HannRotation : public testing::TestWithParam<RotationCase> {};

TEST_P(HannRotation, WithinTheBoundOfDirectSinesAndCosines)
{
    const RotationCase& c = GetParam();
    const double step = 1.0 / c.rate;
    const std::size_t count = static_cast<std::size_t>(c.seconds * c.rate) + 8;
    std::vector<double> values(count);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = c.start + static_cast<double>(n) * step;
        const double theta = 2.0 * std::numbers::pi * c.frequency * t;
        values[n] = 1.5 + std::sin(theta + 0.3) + 0.2 * std::cos(3.0 * theta) +
                    0.01 * static_cast<double>(n % 7);
    }
    const UniformSamples samples{values.data(), count, c.start, step};
    const double begin = c.start + 1.5 * step;
    const HannSums sums = hann_sums(samples, begin, c.seconds, c.frequency, 0, c.harmonics);

    std::vector<std::complex<long double>> reference(c.harmonics + 1);
    long double size = 0.0L;  // sum of w |x|
    std::size_t taken = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const long double t = c.start + static_cast<long double>(n) * step;
        if (t < begin || t > static_cast<long double>(begin) + c.seconds) continue;
        const long double s = std::sin(std::numbers::pi_v<long double> * (t - begin) / c.seconds);
        const long double wx = s * s * values[n];
        size += std::fabs(wx);
        ++taken;
        for (std::size_t h = 0; h <= c.harmonics; ++h) {
            const long double cycles = static_cast<long double>(h) * c.frequency * t;
            // The turns taken off in long double; the sine and cosine of what is left, a
            // number below 2 pi, are within a unit in the last place in double.
            const double angle = static_cast<double>(kTwoPiL * (cycles - std::floor(cycles)));
            reference[h] += wx * std::complex<long double>(std::cos(angle), -std::sin(angle));
        }
    }
    ASSERT_EQ(sums.samples, taken);

    // The bound, as a share of sum w |x|:
    // - the rotation: a product of two phasors is off by at most about 2.3 units in the
    //   last place and the step's own rounding adds as much, over at most 256 steps;
    // - the exact angle at each anchor: h f t rounded to a double (and t itself), whose
    //   error is 2 pi h f t times a few units in the last place;
    // - the window's phasor, rotated the same way (the same 256 * 4.6 eps);
    // - the sums themselves: each thread's chunk of 16,384 samples added in turn.
    const double last_time = c.start + c.seconds + 10.0 * step;
    const double bound = 2.0 * 256.0 * 4.6 * kEpsilon +
                         2.0 * std::numbers::pi * static_cast<double>(c.harmonics) * c.frequency *
                             last_time * 4.0 * kEpsilon +
                         16384.0 * kEpsilon;
    double worst = 0.0;
    for (std::size_t h = 0; h <= c.harmonics; ++h) {
        const std::complex<double> expected(static_cast<double>(reference[h].real()),
                                            static_cast<double>(reference[h].imag()));
        worst = std::max(worst, std::abs(sums.sums[h] - expected) / static_cast<double>(size));
    }
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.3g of bound %.3g", worst, bound);
    RecordProperty("worst_relative_error", figures);
    EXPECT_LE(worst, bound) << "bound " << bound;
}

INSTANTIATE_TEST_SUITE_P(
    FrequenciesAndLengths, HannRotation,
    testing::Values(
        // A grid record of 9.97 periods; one chunk, a few anchors.
        RotationCase{"Grid4000Samples", 49.873, 0.0, 0.2, 20000.0, 50},
        // Two chunks of 16,384 samples, 50 harmonics.
        RotationCase{"Grid30000Samples", 49.873, 0.0, 0.3, 100000.0, 50},
        // A high fundamental at a fast rate: few samples per period of the 20th harmonic.
        RotationCase{"HighFundamental", 1234.5678, 0.001, 0.03, 1.0e6, 20},
        // A slow wave over a long record: 60,000 samples (four chunks).
        RotationCase{"SlowLongRecord", 0.7, 0.0, 60.0, 1000.0, 10},
        // A record that starts late: the anchors' angles are large numbers of turns.
        RotationCase{"LateStart", 60.0, 1000.0, 0.5, 10000.0, 30}),
    [](const testing::TestParamInfo<RotationCase>& case_info) {
        return std::string(case_info.param.name);
    });

}  // namespace

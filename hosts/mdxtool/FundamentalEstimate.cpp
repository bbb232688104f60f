#include "hosts/mdxtool/FundamentalEstimate.h"

#include "hosts/mdxtool/RealSpectrum.h"
#include "hosts/mdxtool/ToolError.h"

#include <cmath>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846264338327950;

// A sub-harmonic of the largest line is the fundamental when its own line reaches this
// share of the largest; sidelobes of the Hann window (of the largest line, and of what is
// left of DC in a record of no whole number of periods) stay below it from kSidelobeBins on.
constexpr double kSubharmonicShare = 0.01;
constexpr double kSidelobeBins = 6.0;
constexpr int kLargestDivisor = 10;

double coarse_frequency(const UniformSamples& samples, std::size_t* peak_harmonic_bin)
{
    const std::size_t n = samples.count;
    // The mean under the window taken off: the DC bin is then empty. The window
    // sin^2(pi (i + 1/2) / n) = (1 - cos(2 pi (i + 1/2) / n)) / 2 by a rotating phasor,
    // set afresh from the exact angle every 64 samples.
    std::vector<double> windowed(n);
    const double turn = 2.0 * kPi / static_cast<double>(n);
    const std::complex<double> rotation = std::polar(1.0, turn);
    std::complex<double> phasor;
    double weight = 0.0, mean = 0.0, size = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 64 == 0) phasor = std::polar(1.0, turn * (static_cast<double>(i) + 0.5));
        const double w = 0.5 - 0.5 * phasor.real();
        phasor = {phasor.real() * rotation.real() - phasor.imag() * rotation.imag(),
                  phasor.real() * rotation.imag() + phasor.imag() * rotation.real()};
        windowed[i] = w;
        weight += w;
        mean += w * samples.values[i];
        size += w * std::fabs(samples.values[i]);
    }
    mean /= weight;
    for (std::size_t i = 0; i < n; ++i) windowed[i] *= samples.values[i] - mean;
    const std::vector<std::complex<double>> spectrum = real_spectrum(windowed);
    std::vector<double> magnitude(spectrum.size());
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        magnitude[k] = std::sqrt(std::norm(spectrum[k]));
    std::size_t peak = 0;
    for (std::size_t k = 2; k + 1 < magnitude.size(); ++k) {
        if (peak == 0 || magnitude[k] > magnitude[peak]) peak = k;
    }
    // Nothing above the rounding of the samples' size: a constant, not a periodic signal.
    if (peak == 0 || !(magnitude[peak] > 1e-12 * size)) {
        throw tool_failure(
            "no periodic signal in the samples to find a fundamental in (give --f0)");
    }
    auto log_magnitude = [&](std::size_t k) { return std::log(std::max(magnitude[k], 1e-300)); };
    const double a = log_magnitude(peak - 1), b = log_magnitude(peak), c = log_magnitude(peak + 1);
    const double curvature = a - 2.0 * b + c;
    double offset = curvature < 0.0 ? 0.5 * (a - c) / curvature : 0.0;
    if (offset > 0.5) offset = 0.5;
    if (offset < -0.5) offset = -0.5;
    double bin = static_cast<double>(peak) + offset;
    *peak_harmonic_bin = peak;
    const double peak_bin = bin;
    for (int divisor = kLargestDivisor; divisor >= 2; --divisor) {
        const double candidate = peak_bin / divisor;
        if (candidate < kSidelobeBins || peak_bin - candidate < kSidelobeBins) continue;
        const std::size_t centre = static_cast<std::size_t>(std::lround(candidate));
        double near = 0.0;
        for (std::size_t k = centre - 1; k <= centre + 1 && k < magnitude.size(); ++k) {
            near = std::max(near, magnitude[k]);
        }
        if (near >= kSubharmonicShare * magnitude[peak]) {
            bin = candidate;
            break;
        }
    }
    return bin / (static_cast<double>(n) * samples.step);
}

// The phase of harmonic h in a Hann window of whole periods at each end of the record:
// their difference over the distance of the windows' centres is the frequency's error.
double frequency_correction(const UniformSamples& samples, double frequency, std::size_t harmonic,
                            double block_length)
{
    const double first_begin = samples.start;
    const double last_end = samples.start + static_cast<double>(samples.count - 1) * samples.step;
    const double last_begin = last_end - block_length;
    const HannSums first =
        hann_sums(samples, first_begin, block_length, frequency, harmonic, harmonic);
    const HannSums last =
        hann_sums(samples, last_begin, block_length, frequency, harmonic, harmonic);
    const double drift = std::arg(last.sums[0] * std::conj(first.sums[0]));
    const double distance = last_begin - first_begin;
    return drift / (2.0 * kPi * static_cast<double>(harmonic) * distance);
}
}  // namespace

FundamentalEstimate estimate_fundamental(const UniformSamples& samples)
{
    std::size_t peak_bin = 0;
    FundamentalEstimate estimate;
    double frequency = coarse_frequency(samples, &peak_bin);
    const double duration = static_cast<double>(samples.count) * samples.step;
    const double nyquist = 0.5 / samples.step;
    constexpr int kIterations = 40;
    double previous = HUGE_VAL;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        const double periods = std::floor(duration * frequency);
        if (periods < 4.0) break;
        // A quarter of the record at each end when it holds 8 periods or more (half the
        // samples summed, the windows' centres further apart), else a half.
        const double block_length = std::floor(periods / (periods >= 8.0 ? 4.0 : 2.0)) / frequency;
        // The fundamental first, whose drift stays within half a turn for the FFT's error;
        // then the largest line, whose phase the noise moves least.
        std::size_t harmonic = 1;
        if (iteration >= 3) {
            const double line = static_cast<double>(peak_bin) / duration;
            harmonic = static_cast<std::size_t>(std::max(1L, std::lround(line / frequency)));
            while (harmonic > 1 &&
                   static_cast<double>(harmonic) * frequency > nyquist - 2.0 / block_length) {
                --harmonic;
            }
        }
        const double correction = frequency_correction(samples, frequency, harmonic, block_length);
        if (!std::isfinite(correction)) break;
        frequency += correction;
        estimate.refined = true;
        // Done when the correction reaches the rounding of the phases, or stops shrinking.
        const double size = std::fabs(correction);
        if (iteration >= 3 && (size <= 1e-14 * frequency || size >= 0.5 * previous)) break;
        previous = size;
    }
    if (!(frequency > 0.0) || !(frequency < nyquist)) {
        throw tool_failure("no fundamental found below the Nyquist frequency (give --f0)");
    }
    estimate.frequency = frequency;
    return estimate;
}

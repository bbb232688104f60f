#include "hosts/spectrum/FundamentalEstimate.h"

#include "hosts/spectrum/ChunkedWork.h"
#include "hosts/spectrum/FitError.h"
#include "hosts/spectrum/RealSpectrum.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace spectrum {

namespace {

// A sub-harmonic of the largest line is the fundamental when its own line reaches this
// share of the largest; sidelobes of the Hann window (of the largest line, and of what is
// left of DC in a record of no whole number of periods) stay below it from kSidelobeBins on.
constexpr double kSubharmonicShare = 0.01;
constexpr double kSidelobeBins = 6.0;
constexpr int kLargestDivisor = 10;

// The sums over the windowed samples that the coarse estimate needs besides the spectrum.
struct WindowSums {
    double weight = 0.0, weighted = 0.0, size = 0.0;
    double bin1_real = 0.0, bin1_imag = 0.0;  // the window's own bin 1, times e^(-i pi/n)
};

// Samples of one thread's share of the window: whole spans between the phasor's anchors,
// so that it is set afresh at the same samples whatever the number of threads.
constexpr std::size_t kAnchorEvery = 64;
constexpr std::size_t kWindowChunk = 1024 * kAnchorEvery;

// Bins of one thread's share of the search for the largest.
constexpr std::size_t kSearchChunk = 65536;

// The first of bins 2 to bin_count - 2 whose power no later one exceeds, 0 when there are
// none: a chunk of the bins on each thread, each chunk's first largest, then the chunks'
// in their order, as one sweep from bin 2 on finds it (a power that is no number is taken
// only as bin 2's, where the sweep begins, and then kept).
std::size_t largest_bin(const std::complex<double>* bins, std::size_t bin_count)
{
    if (bin_count < 4) return 0;
    struct Largest {
        std::size_t bin = 0;
        double power = 0.0;
    };
    const std::size_t searched = bin_count - 3;
    const std::vector<Largest> parts =
        chunked<Largest>(searched, kSearchChunk, [&](std::size_t from, std::size_t to) {
            Largest part;
            for (std::size_t k = 2 + from; k < 2 + to; ++k) {
                const double power = std::norm(bins[k]);
                if (part.bin == 0 ? (k == 2 || !std::isnan(power)) : power > part.power)
                    part = {k, power};
            }
            return part;
        });
    Largest largest;
    for (const Largest& part : parts) {
        if (part.bin == 0) continue;
        if (largest.bin == 0 || part.power > largest.power) largest = part;
    }
    return largest.bin;
}

// The largest line's bin (from the window's spectrum) to the fundamental's frequency.
double frequency_from_spectrum(const std::complex<double>* bins, std::size_t bin_count,
                               std::size_t n, const WindowSums& sums, double step,
                               std::size_t* peak_harmonic_bin)
{
    // A constant's spectrum under the window lies in bins 0 and 1 alone: the samples' mean
    // under the window is taken off there, which leaves the same spectrum as taking it off
    // every sample.
    const double mean = sums.weighted / sums.weight;
    const std::complex<double> bin0 = bins[0] - mean * sums.weight;
    const std::complex<double> bin1 =
        bin_count > 1 ? bins[1] - mean * std::complex<double>(sums.bin1_real, sums.bin1_imag) *
                                      std::polar(1.0, std::numbers::pi / static_cast<double>(n))
                      : std::complex<double>();
    // Squared magnitudes: the search, the parabola (of logarithms) and the shares need no root.
    auto power = [&](std::size_t k) { return std::norm(k == 0 ? bin0 : k == 1 ? bin1 : bins[k]); };
    const std::size_t peak = largest_bin(bins, bin_count);
    // Nothing above the rounding of the samples' size: a constant, not a periodic signal.
    const double floor = 1e-12 * sums.size;
    if (peak == 0 || !(power(peak) > floor * floor)) {
        throw FitError(FitProblem::no_periodic_signal, {},
                       "no periodic signal in the samples to find a fundamental in");
    }
    auto log_power = [&](std::size_t k) { return std::log(std::max(power(k), 1e-300)); };
    const double a = log_power(peak - 1), b = log_power(peak), c = log_power(peak + 1);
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
        for (std::size_t k = centre - 1; k <= centre + 1 && k < bin_count; ++k) {
            near = std::max(near, power(k));
        }
        if (near >= kSubharmonicShare * kSubharmonicShare * power(peak)) {
            bin = candidate;
            break;
        }
    }
    return bin / (static_cast<double>(n) * step);
}

// The n samples under the window sin^2(pi (i + 1/2) / n) = (1 - cos(2 pi (i + 1/2) / n)) / 2
// into windowed (which may be values itself: each sample is read before its place is
// written), and their sums, by a rotating phasor set afresh from the exact angle every
// kAnchorEvery samples; a chunk of the samples on each thread, the chunks' sums added in
// their order.
WindowSums window_samples(const double* values, double* windowed, std::size_t n)
{
    const double turn = 2.0 * std::numbers::pi / static_cast<double>(n);
    const std::complex<double> rotation = std::polar(1.0, turn);
    const std::vector<WindowSums> partials =
        chunked<WindowSums>(n, kWindowChunk, [&](std::size_t from, std::size_t to) {
            WindowSums part;
            std::complex<double> phasor;
            for (std::size_t i = from; i < to; ++i) {
                if (i % kAnchorEvery == 0)
                    phasor = std::polar(1.0, turn * (static_cast<double>(i) + 0.5));
                const double w = 0.5 - 0.5 * phasor.real();
                const double x = values[i];
                windowed[i] = w * x;
                part.weight += w;
                part.weighted += w * x;
                part.size += w * std::fabs(x);
                part.bin1_real += w * phasor.real();
                part.bin1_imag -= w * phasor.imag();
                phasor = {phasor.real() * rotation.real() - phasor.imag() * rotation.imag(),
                          phasor.real() * rotation.imag() + phasor.imag() * rotation.real()};
            }
            return part;
        });
    WindowSums sums;
    for (const WindowSums& part : partials) {
        sums.weight += part.weight;
        sums.weighted += part.weighted;
        sums.size += part.size;
        sums.bin1_real += part.bin1_real;
        sums.bin1_imag += part.bin1_imag;
    }
    return sums;
}

double coarse_frequency(const UniformSamples& samples, std::size_t* peak_harmonic_bin)
{
    const std::size_t n = samples.count;
    WindowSums sums;
    double frequency = 0.0;
    use_real_spectrum(
        n, [&](double* windowed) { sums = window_samples(samples.values, windowed, n); },
        [&](const std::complex<double>* bins, std::size_t bin_count) {
            frequency =
                frequency_from_spectrum(bins, bin_count, n, sums, samples.step, peak_harmonic_bin);
        });
    return frequency;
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
    return drift / (2.0 * std::numbers::pi * static_cast<double>(harmonic) * distance);
}

// The coarse estimate at the spectrum's bin peak_bin refined beyond the bin.
FundamentalEstimate refined_estimate(const UniformSamples& samples, double frequency,
                                     std::size_t peak_bin)
{
    FundamentalEstimate estimate;
    const double duration = static_cast<double>(samples.count) * samples.step;
    const double nyquist = 0.5 / samples.step;
    constexpr int kIterations = 40;
    // The fundamental first, whose drift stays within half a turn for the FFT's error; once
    // its correction is below a millionth of a bin, the largest line, whose phase the noise
    // moves least (the same line when the fundamental is the largest).
    const double line = static_cast<double>(peak_bin) / duration;
    bool on_largest_line = false;
    double previous = HUGE_VAL;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        const double periods = std::floor(duration * frequency);
        if (periods < 4.0) break;
        // A quarter of the record at each end when it holds 8 periods or more (half the
        // samples summed, the windows' centres further apart), else a half.
        const double block_length = std::floor(periods / (periods >= 8.0 ? 4.0 : 2.0)) / frequency;
        std::size_t harmonic = 1;
        if (on_largest_line) {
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
        const double size = std::fabs(correction);
        if (!on_largest_line) {
            if (size <= 1e-6 / duration) {
                on_largest_line = true;
                previous = HUGE_VAL;
            }
            continue;
        }
        // Done when the correction reaches the rounding of the phases, or stops shrinking.
        if (size <= 1e-14 * frequency || size >= 0.5 * previous) break;
        previous = size;
    }
    if (!(frequency > 0.0) || !(frequency < nyquist)) {
        throw FitError(FitProblem::no_fundamental_below_nyquist, {},
                       "no fundamental found below the Nyquist frequency");
    }
    estimate.frequency = frequency;
    return estimate;
}
}  // namespace

FundamentalEstimate estimate_fundamental(const UniformSamples& samples)
{
    std::size_t peak_bin = 0;
    const double frequency = coarse_frequency(samples, &peak_bin);
    return refined_estimate(samples, frequency, peak_bin);
}

FundamentalEstimate estimate_fundamental_of(std::size_t count, double start, double step,
                                            const std::function<void(double*)>& sample)
{
    WindowSums sums;
    FundamentalEstimate estimate;
    use_real_spectrum_and_input(
        count,
        [&](double* input) {
            sample(input);
            sums = window_samples(input, input, count);
        },
        [&](const std::complex<double>* bins, std::size_t bin_count, double* input) {
            std::size_t peak_bin = 0;
            const double frequency =
                frequency_from_spectrum(bins, bin_count, count, sums, step, &peak_bin);
            sample(input);
            estimate = refined_estimate({input, count, start, step}, frequency, peak_bin);
        });
    return estimate;
}

}  // namespace spectrum

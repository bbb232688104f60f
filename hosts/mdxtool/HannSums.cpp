#include "hosts/mdxtool/HannSums.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// e^(-2 pi i cycles), the whole turns taken off first so that the angle stays small.
std::complex<double> turn(double cycles)
{
    const double fraction = cycles - std::floor(cycles);
    return std::polar(1.0, -kTwoPi * fraction);
}

// A product of phasors written out: std::complex's operator* checks for infinities and
// NaNs through a library call, which the loops over every sample cannot afford.
inline std::complex<double> times(const std::complex<double>& a, const std::complex<double>& b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// Phasors advanced by one multiplication per sample are set afresh from the exact angle
// this often, so that their rounding does not build up over a long record.
constexpr std::size_t kAnchorEvery = 64;
}  // namespace

HannSums hann_sums(const UniformSamples& samples, double begin, double length, double frequency,
                   std::size_t first_harmonic, std::size_t last_harmonic)
{
    HannSums result;
    result.sums.assign(last_harmonic + 1 - first_harmonic, {0.0, 0.0});
    if (samples.count == 0) return result;
    const double end = begin + length;
    double first_index = std::ceil((begin - samples.start) / samples.step);
    double last_index = std::floor((end - samples.start) / samples.step);
    if (first_index < 0.0) first_index = 0.0;
    if (last_index > static_cast<double>(samples.count - 1)) {
        last_index = static_cast<double>(samples.count - 1);
    }
    if (last_index < first_index) return result;
    const std::size_t first = static_cast<std::size_t>(first_index);
    const std::size_t last = static_cast<std::size_t>(last_index);

    const double f_first = frequency * static_cast<double>(first_harmonic);
    const std::complex<double> step_base = turn(frequency * samples.step);
    const std::complex<double> step_first = turn(f_first * samples.step);
    const std::complex<double> step_window = std::conj(turn(samples.step / length));
    std::complex<double>* sums = result.sums.data();
    const std::size_t harmonics = result.sums.size();
    double weight = 0.0;
    std::complex<double> single{0.0, 0.0};  // the sum while only one harmonic is wanted
    for (std::size_t block = first; block <= last; block += kAnchorEvery) {
        const std::size_t block_end = std::min(last + 1, block + kAnchorEvery);
        const double t = samples.start + static_cast<double>(block) * samples.step;
        std::complex<double> base = turn(frequency * t);
        std::complex<double> lowest = turn(f_first * t);
        std::complex<double> window = std::conj(turn((t - begin) / length));
        for (std::size_t n = block; n < block_end; ++n) {
            const double w = std::max(0.0, 0.5 - 0.5 * window.real());
            const double wx = w * samples.values[n];
            weight += w;
            if (harmonics == 1) {
                single += std::complex<double>(wx * lowest.real(), wx * lowest.imag());
            } else {
                std::complex<double> phasor = lowest;
                for (std::size_t h = 0; h < harmonics; ++h) {
                    sums[h] += std::complex<double>(wx * phasor.real(), wx * phasor.imag());
                    phasor = times(phasor, base);
                }
                base = times(base, step_base);
            }
            lowest = times(lowest, step_first);
            window = times(window, step_window);
        }
    }
    if (harmonics == 1) sums[0] = single;
    result.weight = weight;
    result.samples = last - first + 1;
    return result;
}

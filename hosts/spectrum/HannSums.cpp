#include "hosts/spectrum/HannSums.h"

#include "hosts/spectrum/ChunkedWork.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spectrum {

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

// Each harmonic's phasor is advanced by one multiplication per sample and set afresh from
// the exact angle this often: a product of two phasors is off by at most about 2.3 units in
// the last place (and the step's own rounding adds as much), so after 256 steps a phasor
// is within 256 * 4.6 * 1.1e-16 = 1.3e-13 of e^(-i angle), in magnitude and in phase. The
// angles themselves cost a sine and a cosine each, 1/256 of the multiplications' number.
constexpr std::size_t kAnchorEvery = 256;
// Samples of one thread's share: a whole number of anchor spans, so that the phasors are
// set afresh at the same samples whatever the number of threads.
constexpr std::size_t kChunk = 64 * kAnchorEvery;

struct Partial {
    std::vector<double> real, imag;  // [h - first_harmonic]
    double weight = 0.0;
};

struct Job {
    const UniformSamples* samples;
    double begin, length, frequency;
    std::size_t first_harmonic, harmonics;
    std::size_t first;                         // the window's first sample
    std::vector<double> step_real, step_imag;  // e^(-2 pi i h f step)
    std::complex<double> step_window;
};

// The sums over samples first + [from, to).
Partial sums_of(const Job& job, std::size_t from, std::size_t to)
{
    const UniformSamples& samples = *job.samples;
    const std::size_t harmonics = job.harmonics;
    Partial partial;
    partial.real.assign(harmonics, 0.0);
    partial.imag.assign(harmonics, 0.0);
    std::vector<double> phasor_real(harmonics), phasor_imag(harmonics);
    double* sum_real = partial.real.data();
    double* sum_imag = partial.imag.data();
    double* p_real = phasor_real.data();
    double* p_imag = phasor_imag.data();
    const double* s_real = job.step_real.data();
    const double* s_imag = job.step_imag.data();
    double weight = 0.0;
    for (std::size_t block = job.first + from; block < job.first + to; block += kAnchorEvery) {
        const std::size_t block_end = std::min(job.first + to, block + kAnchorEvery);
        const double t = samples.start + static_cast<double>(block) * samples.step;
        for (std::size_t h = 0; h < harmonics; ++h) {
            const double order = static_cast<double>(job.first_harmonic + h);
            const std::complex<double> anchor = turn(order * job.frequency * t);
            p_real[h] = anchor.real();
            p_imag[h] = anchor.imag();
        }
        std::complex<double> window = std::conj(turn((t - job.begin) / job.length));
        for (std::size_t n = block; n < block_end; ++n) {
            const double w = std::max(0.0, 0.5 - 0.5 * window.real());
            const double wx = w * samples.values[n];
            weight += w;
            // Harmonic by harmonic with no dependence between them: the compiler runs
            // this loop on vector registers.
            for (std::size_t h = 0; h < harmonics; ++h) {
                const double re = p_real[h], im = p_imag[h];
                sum_real[h] += wx * re;
                sum_imag[h] += wx * im;
                p_real[h] = re * s_real[h] - im * s_imag[h];
                p_imag[h] = re * s_imag[h] + im * s_real[h];
            }
            window = times(window, job.step_window);
        }
    }
    partial.weight = weight;
    return partial;
}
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

    Job job{&samples,           begin, length, frequency, first_harmonic,
            result.sums.size(), first, {},     {},        std::conj(turn(samples.step / length))};
    for (std::size_t h = 0; h < job.harmonics; ++h) {
        const double order = static_cast<double>(first_harmonic + h);
        const std::complex<double> step = turn(order * frequency * samples.step);
        job.step_real.push_back(step.real());
        job.step_imag.push_back(step.imag());
    }
    const std::vector<Partial> partials = chunked<Partial>(
        last - first + 1, kChunk,
        [&job](std::size_t from, std::size_t to) { return sums_of(job, from, to); });
    double weight = 0.0;
    for (const Partial& partial : partials) {
        weight += partial.weight;
        for (std::size_t h = 0; h < job.harmonics; ++h) {
            result.sums[h] += std::complex<double>(partial.real[h], partial.imag[h]);
        }
    }
    result.weight = weight;
    result.samples = last - first + 1;
    return result;
}

}  // namespace spectrum

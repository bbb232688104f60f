// Hann-windowed Fourier sums of uniform samples at the harmonics of a frequency, over a
// window that spans a whole number of its periods. Over such a window the Hann window's
// spectrum is zero at every other harmonic and at DC, so each sum holds its own harmonic
// alone even when the window is no whole number of sample steps; and its phase is exact
// at the window's centre whatever the frequency, which the fundamental's refinement uses.
#ifndef HARMONODE_HOSTS_SPECTRUM_HANNSUMS_H
#define HARMONODE_HOSTS_SPECTRUM_HANNSUMS_H

#include <complex>
#include <cstddef>
#include <vector>

namespace spectrum {

struct UniformSamples {
    const double* values = nullptr;
    std::size_t count = 0;
    double start = 0.0;  // time of values[0]
    double step = 0.0;   // time between samples
};

struct HannSums {
    // S_h = sum over the window's samples of w(t_n) x_n e^(-2 pi i h f t_n), for
    // h = first_harmonic .. last_harmonic (times taken as they are, not from the window).
    std::vector<std::complex<double>> sums;
    double weight = 0.0;  // sum of w(t_n)
    std::size_t samples = 0;
};

// The sums over the samples in [begin, begin + length], w(t) = sin^2(pi (t - begin) / length).
HannSums hann_sums(const UniformSamples& samples, double begin, double length, double frequency,
                   std::size_t first_harmonic, std::size_t last_harmonic);

}  // namespace spectrum

#endif

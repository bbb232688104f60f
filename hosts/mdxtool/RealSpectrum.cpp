#include "hosts/mdxtool/RealSpectrum.h"

#include <fftw3.h>

#include <new>

std::vector<std::complex<double>> real_spectrum(const std::vector<double>& samples)
{
    const std::size_t n = samples.size();
    std::vector<std::complex<double>> spectrum(n / 2 + 1);
    if (n == 0) return spectrum;
    // Planned on the arrays themselves (std::complex<double> is laid out as fftw_complex),
    // so that a waveform of millions of samples is not copied twice. FFTW_ESTIMATE plans
    // without timing trials and leaves the input as it is (an out-of-place real transform),
    // so the plan, and so the result, is the same in every run.
    auto* input = const_cast<double*>(samples.data());
    auto* output = reinterpret_cast<fftw_complex*>(spectrum.data());
    const fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), input, output, FFTW_ESTIMATE);
    if (plan == nullptr) throw std::bad_alloc();
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return spectrum;
}

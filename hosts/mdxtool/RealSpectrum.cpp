#include "hosts/mdxtool/RealSpectrum.h"

#include <fftw3.h>

#include <cstring>
#include <new>

std::vector<std::complex<double>> real_spectrum(const std::vector<double>& samples)
{
    const std::size_t n = samples.size();
    std::vector<std::complex<double>> spectrum(n / 2 + 1);
    if (n == 0) return spectrum;
    // FFTW's own arrays are aligned for its vector code; FFTW_ESTIMATE plans without
    // timing trials, so the plan (and so the result) is the same in every run.
    double* input = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    fftw_complex* output = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (n / 2 + 1)));
    if (input == nullptr || output == nullptr) {
        fftw_free(input);
        fftw_free(output);
        throw std::bad_alloc();
    }
    const fftw_plan plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), input, output, FFTW_ESTIMATE);
    std::memcpy(input, samples.data(), sizeof(double) * n);
    fftw_execute(plan);
    for (std::size_t k = 0; k < spectrum.size(); ++k) spectrum[k] = {output[k][0], output[k][1]};
    fftw_destroy_plan(plan);
    fftw_free(input);
    fftw_free(output);
    return spectrum;
}

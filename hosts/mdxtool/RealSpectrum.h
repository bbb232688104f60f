// The discrete Fourier transform of real samples by FFTW3: X_k = sum_n x_n e^(-2 pi i k n / N)
// for k = 0 .. N/2.
#ifndef HARMONODE_HOSTS_MDXTOOL_REALSPECTRUM_H
#define HARMONODE_HOSTS_MDXTOOL_REALSPECTRUM_H

#include <complex>
#include <cstddef>
#include <functional>
#include <vector>

std::vector<std::complex<double>> real_spectrum(const double* samples, std::size_t count);
inline std::vector<std::complex<double>> real_spectrum(const std::vector<double>& samples)
{
    return real_spectrum(samples.data(), samples.size());
}

// The same for samples that fill writes into the transform's own input array of count
// values (a windowed record needs no array of its own).
std::vector<std::complex<double>> real_spectrum_of(std::size_t count,
                                                   const std::function<void(double*)>& fill);

#endif

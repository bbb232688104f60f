// The discrete Fourier transform of real samples by FFTW3: X_k = sum_n x_n e^(-2 pi i k n / N)
// for k = 0 .. N/2.
#ifndef HARMONODE_HOSTS_MDXTOOL_REALSPECTRUM_H
#define HARMONODE_HOSTS_MDXTOOL_REALSPECTRUM_H

#include <complex>
#include <vector>

std::vector<std::complex<double>> real_spectrum(const std::vector<double>& samples);

#endif

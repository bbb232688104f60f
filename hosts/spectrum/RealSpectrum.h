// The discrete Fourier transform of real samples by FFTW3: X_k = sum_n x_n e^(-2 pi i k n / N)
// for k = 0 .. N/2.
#ifndef HARMONODE_HOSTS_SPECTRUM_REALSPECTRUM_H
#define HARMONODE_HOSTS_SPECTRUM_REALSPECTRUM_H

#include <complex>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace spectrum {

std::vector<std::complex<double>> real_spectrum(const double* samples, std::size_t count);
inline std::vector<std::complex<double>> real_spectrum(const std::vector<double>& samples)
{
    return real_spectrum(samples.data(), samples.size());
}

// The same for samples that fill writes into the transform's own input array of count
// values (a windowed record needs no array of its own).
std::vector<std::complex<double>> real_spectrum_of(std::size_t count,
                                                   const std::function<void(double*)>& fill);

// The same handed to use as the transform's own output array of count / 2 + 1 bins, valid
// during the call only: a long record's spectrum needs no fresh array of its own (whose
// pages cost more to fault in than the transform takes).
void use_real_spectrum(
    std::size_t count, const std::function<void(double*)>& fill,
    const std::function<void(const std::complex<double>* bins, std::size_t size)>& use);

// The same, use handed the transform's input array too, which it may write (the bins stay
// as they are): an estimate that needs its samples again once their windowed spectrum is
// read makes them there, not in an array of their own.
void use_real_spectrum_and_input(std::size_t count, const std::function<void(double*)>& fill,
                                 const std::function<void(const std::complex<double>* bins,
                                                          std::size_t size, double* input)>& use);

// The same for count samples as they are: when the last transform of this length was of
// the very same samples (a fit that transforms its window again: the record's own f0
// against a given one, then the fit), its output is handed on without a transform.
void use_real_spectrum_of(
    const double* samples, std::size_t count,
    const std::function<void(const std::complex<double>* bins, std::size_t size)>& use);

// The transform of count samples planned on a thread of its own while the caller does
// other work (reads the samples): planning a long transform computes its twiddle factors,
// which costs more than the transform itself (240 ms for 28,800,000 samples). The
// transforms wait for it; the object waits for it when it goes.
class TransformPlanning {
public:
    explicit TransformPlanning(std::size_t count);
    TransformPlanning(const TransformPlanning&) = delete;
    TransformPlanning& operator=(const TransformPlanning&) = delete;
    ~TransformPlanning();

private:
    std::thread thread_;
};

// Lengths for transforms whose length the caller chooses (a resampled grid): the least
// even length >= count, and the greatest even one <= count (at least 2), whose prime
// factors are 2, 3, 5 and 7 only. FFTW runs and plans those fastest; a length with a
// large prime factor (9,999,000 = 2^3 3^2 5^3 11 101) plans ten times longer than
// 10,000,000, and many times longer than it runs.
std::size_t transform_length_at_least(std::size_t count);
std::size_t transform_length_at_most(std::size_t count);

}  // namespace spectrum

#endif

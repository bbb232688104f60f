// Waveforms sampled from a known Fourier series, for the fit's accuracy tests.
#ifndef HARMONODE_TESTS_SPECTRUM_KNOWNSERIES_H
#define HARMONODE_TESTS_SPECTRUM_KNOWNSERIES_H

#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/waveform/Waveform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A DC value and harmonics 1..count of f0 with amplitudes and phases spread over the
// harmonics (every amplitude at least a thousandth of the largest), the DC row first.
std::vector<mdxfiles::SeriesRow> known_series(double f0, std::size_t count, double dc);

// e(t) of the rows at t = start + n*step, n = 0..samples-1, plus white Gaussian noise of
// standard deviation noise (a fixed seed).
waveform::Waveform sampled(const std::vector<mdxfiles::SeriesRow>& rows, double start, double step,
                           std::size_t samples, double noise = 0.0, std::uint32_t seed = 1);

// The series' value at t, summed in long double.
double series_value(const std::vector<mdxfiles::SeriesRow>& rows, double t);

// Phase difference folded into (-pi, pi].
double phase_difference(double a, double b);

#endif

// Lines of a waveform at no harmonic of f0: sub-harmonics (a 25 Hz component of a 50 Hz
// record) and interharmonics (a drive's 37 Hz). They are looked for in what a fit's rows
// leave of the samples over its window, by a Hann-windowed FFT: the largest peak away from
// every harmonic, its frequency refined to where the Hann sum at it is largest, taken off,
// and again. A fit of the samples with the lines taken off estimates f0 and the harmonics
// without the lines' bias (their leakage into the Hann sums and the FFT's bins).
#ifndef HARMONODE_HOSTS_SPECTRUM_INTERHARMONICSEARCH_H
#define HARMONODE_HOSTS_SPECTRUM_INTERHARMONICSEARCH_H

#include "hosts/spectrum/HarmonicFit.h"

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

namespace spectrum {

// What rows leave of the samples in a fit's window: at the samples' own times (at), and
// carried onto a uniform grid for the spectrum (uniform, the samples themselves when they
// are uniform).
struct WindowResidual {
    std::size_t first = 0, last = 0;  // the window's samples in the waveform
    std::vector<double> at;           // value - e(time) for each of them
    std::vector<double> uniform;
    double start = 0.0;  // time of uniform[0]
    double step = 0.0;
    double peak = 0.0;  // largest |value| in the window
};

WindowResidual window_residual(const waveform::Waveform& wave, const FitResult& fit,
                               const std::vector<mdxfiles::SeriesRow>& rows);

// The FFT of uniform samples under the Hann window sin^2(pi (i + 1/2) / n): a line of
// amplitude A at a bin has magnitude A weight / 2 there, and power A^2/2 adds
// (2 / (n square_weight)) |X_k|^2 over its main lobe.
struct HannSpectrum {
    std::vector<std::complex<double>> bins;  // k = 0 .. n/2
    double weight = 0.0;                     // sum of w
    double square_weight = 0.0;              // sum of w^2
    double median = 0.0;                     // median_amplitude, found once
};
HannSpectrum hann_spectrum(const std::vector<double>& uniform);
// The median of the amplitudes 2 |X_k| / weight: the level of the noise under the lines.
double median_amplitude(const HannSpectrum& spectrum);

// A fit's residual and its spectrum as the search for lines computed them for the rows it
// returned, so that the findings take them as they are instead of computing them again.
struct ResidualOfRows {
    WindowResidual residual;
    HannSpectrum spectrum;
};

// A line is taken when it reaches least_amplitude and stands out of the residual's noise
// (ten times the median of the spectrum's magnitudes); none closer to a harmonic of f0 than
// the Hann window resolves (2.5 bins), at most kMostLines, by frequency. Where none is
// found, first_spectrum (if given) receives the residual's spectrum.
inline constexpr std::size_t kMostLines = 16;
std::vector<mdxfiles::SeriesRow> find_lines(const WindowResidual& residual, double f0,
                                            double least_amplitude,
                                            HannSpectrum* first_spectrum = nullptr);

// A line between the harmonics is listed from this share of the fundamental's amplitude.
inline constexpr double kLeastLineShare = 1e-3;

// The largest amplitude 2 |X_k| / weight that any bin of the Hann spectrum of a residual of
// this RMS can show: 4 sqrt(3/8) times the RMS (Cauchy-Schwarz, with sum w^2 = 3/8 of the
// samples and sum w = 1/2 of them), times ten for a residual carried by the spline onto a
// uniform grid and the window's edge samples. A fit whose residual is below what its
// findings look for (a clean fit, 1e-12 of the peak or so) needs no spectrum: nothing in it
// can reach them.
double most_hann_amplitude(double residual_rms);
// The most energy (A^2/2 summed) that any set of the spectrum's bins can hold, as above.
double most_hann_energy(double residual_rms);

// The record's own estimate of f0, to hold a given f0 against (none when the record has
// none), and the difference from it that the record resolves (FitDiagnostics.h finds it).
struct RecordFundamental {
    std::optional<double> f0;
    double resolution = 0.0;
};

// fit_waveform, and when its residual holds lines above kLeastLineShare of the fundamental,
// the fit again of the samples without them (a few rounds, each line set from what the
// last fit leaves): the result's lines, in its rows too with request.interharmonics, its
// residual that of the rows written against the samples as they are. The result carries
// record as its record_f0; a given f0 that record contradicts (FitFundamental.h) is fitted
// as it is, without lines. Throws FitError as fit_waveform does. Where the search found no
// lines, computed (if given) receives the residual of the rows returned and its spectrum.
FitResult fit_clear_of_lines(const waveform::Waveform& wave, const FitRequest& request,
                             const RecordFundamental& record = {},
                             std::optional<ResidualOfRows>* computed = nullptr);

}  // namespace spectrum

#endif

// The Fourier series of a sampled waveform: e(t) = c + sum A_h sin(2 pi h f0 t + phi_h),
// with t the waveform's own time axis.
//
// The fundamental f0 is given or estimated (FundamentalEstimate.h). The harmonics come from
// a window of a whole number of periods at the record's end (where a start-up transient
// has died away), in the most exact way the samples allow:
// - uniform samples whose window is a whole number of sample steps: the FFT of the window
//   (rectangular, exact for a series of harmonics below the Nyquist frequency);
// - uniform samples otherwise, over 2 periods or more: Hann-windowed sums at the harmonics
//   (HannSums.h), without resampling;
// - non-uniform samples (or a single period off the sample grid): a cubic spline through
//   them onto a uniform grid of the window, then its FFT;
// - a single period of uniform samples off the sample grid: least squares on the samples;
// - samples at one rate with gaps: least squares on the samples present (SampleLeastSquares.h),
//   nothing drawn through the gaps.
// An estimate of f0 from fewer than 4 periods, or from a record with gaps, is the f0 whose
// least-squares series leaves the smallest residual; under one period it is refused.
#ifndef HARMONODE_HOSTS_SPECTRUM_HARMONICFIT_H
#define HARMONODE_HOSTS_SPECTRUM_HARMONICFIT_H

#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/spectrum/SampleGaps.h"
#include "hosts/waveform/Waveform.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace spectrum {

struct FitRequest {
    std::optional<double> f0;              // Hz; estimated when not given
    std::optional<std::size_t> harmonics;  // harmonics 1..N (and DC); default 50 or fewer
    std::optional<double> energy;          // or: the fewest rows with this share of energy
    std::optional<std::size_t> periods;    // the window; default every whole period
    std::optional<double> from;            // samples before this time are left out
    std::optional<double> to;              // samples after this time are left out
    // What the fit's findings (FitDiagnostics.h) and its lines between the harmonics
    // (InterharmonicSearch.h) take.
    double max_residual = 1e-3;         // the residual RMS a clean fit keeps below, of the peak
    std::optional<double> fundamental;  // Hz: THD against this harmonic; default f0
    bool interharmonics = false;        // the lines between the harmonics written as rows too
};

// The default number of harmonics, or all below the Nyquist frequency when fewer.
inline constexpr std::size_t kDefaultHarmonics = 50;

enum class FitMethod { sample_grid, hann_window, resampled, least_squares };

struct FitResult {
    double f0 = 0.0;
    bool f0_estimated = false;
    bool f0_refined = false;
    std::size_t periods = 0;
    double window_begin = 0.0;
    double window_end = 0.0;
    std::size_t samples = 0;  // samples of the waveform in the window
    bool uniform = false;
    FitMethod method = FitMethod::sample_grid;
    std::size_t harmonics_available = 0;  // below the Nyquist frequency of the samples
    std::vector<mdxfiles::SeriesRow>
        rows;                   // the DC row first (when there is DC), then by frequency
    double residual_rms = 0.0;  // of the rows against the window's samples
    double peak = 0.0;          // largest |sample| in the window
    // Lines at no harmonic of f0 (sub- and interharmonics), by InterharmonicSearch.h: also
    // in rows when the request wants them written.
    std::vector<mdxfiles::SeriesRow> lines;
    // With a given f0, as InterharmonicSearch.h takes it: the record's own estimate (none
    // when it has none) and the difference from it that the record resolves
    // (FitDiagnostics.h finds them).
    std::optional<double> record_f0;
    double record_f0_resolution = 0.0;
    // The samples of the range asked for that f0 is estimated from: their span (a step
    // beyond the last sample's time where they are uniform), their number, and their step and
    // gaps where they are at one rate with gaps (SampleGaps.h).
    double record_span = 0.0;
    std::size_t record_samples = 0;
    SampleSteps steps;
    // A window of whole periods on the sample grid, fitted as its samples are: the
    // amplitudes 2 |S_h| / W of its Hann-windowed sums at the harmonics from first on that
    // the aliasing finding looks at (AliasingFinding.h), from its transform's bins (the
    // window's spectrum under the window, X_k / 2 - (X_k-1 + X_k+1) / 4, its weight half its
    // samples); first 0 and none for any other fit.
    struct HannBand {
        std::size_t first = 0;
        std::vector<double> amplitudes;
    } hann_band;
};

// One way through: the samples of the range, their uniformity (and the spline through
// them where they are not uniform), f0, the window of whole periods, the rows by one of
// the ways above. Throws FitError (FitError.h) for a request the waveform can not
// meet (more harmonics than below the Nyquist frequency, more periods than recorded) and
// where no fit is possible (too few samples, no fundamental).
FitResult fit_waveform(const waveform::Waveform& wave, const FitRequest& request);

const char* fit_method_text(FitMethod method);

}  // namespace spectrum

#endif

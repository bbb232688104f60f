// What a fit says about itself when its rows do not describe the samples: each finding a
// line for stderr with the figures, for one channel's waveform, request and result.
//
// - the residual RMS above request.max_residual of the peak;
// - a given f0 that the record's own estimate differs from by more than the record
//   resolves (ten times the estimate's standard error from the residual, or 1e-8 of f0);
// - energy of harmonics above the last row written, above 1e-6 of the series' energy and
//   clear of the noise: the --harmonics that would hold all but 1e-6 of it;
// - lines at no harmonic of f0 (FitResult::lines), with frequency and amplitude;
// - an f0 below the largest line (a sub-harmonic), when no --fundamental says which line
//   THD is taken against;
// - no periodic signal: rows that do not describe the samples (a residual above
//   request.max_residual of the peak) and no row of the series clearly above the rest of
//   the spectrum (30 times the median magnitude of what the rows leave), an error rather
//   than a warning. A constant or silent channel (no residual) is a series.
#ifndef HARMONODE_HOSTS_SPECTRUM_FITDIAGNOSTICS_H
#define HARMONODE_HOSTS_SPECTRUM_FITDIAGNOSTICS_H

#include "hosts/spectrum/FitFinding.h"
#include "hosts/spectrum/FitFundamental.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "hosts/spectrum/InterharmonicSearch.h"

#include <optional>
#include <string>
#include <vector>

namespace spectrum {

// computed: the residual of the fit's rows and its spectrum where the search for lines
// left them (fit_clear_of_lines), else computed here.
std::vector<FitFinding> diagnose_fit(const waveform::Waveform& wave, const FitRequest& request,
                                     const FitResult& fit,
                                     const std::optional<ResidualOfRows>& computed = std::nullopt);

// What fit runs for one channel, one step after the other: for a given f0 the record's
// own (record_fundamental), the fit clear of the lines between the harmonics
// (InterharmonicSearch.h), the fundamental that THD is taken against checked
// (FitFundamental.h), and the findings. Throws FitError as fit_waveform and
// fundamental_frequency do.
struct CheckedFit {
    FitResult fit;
    std::vector<FitFinding> findings;
};
CheckedFit fit_with_findings(const waveform::Waveform& wave, const FitRequest& request);

// The record's own estimate of f0, found by the fit clear of lines as when none is given
// (none when it has none), and the difference from it that the record resolves.
RecordFundamental record_fundamental(const waveform::Waveform& wave, const FitRequest& request);

}  // namespace spectrum

#endif

// What a fit says about itself when its rows do not describe the samples: each finding a
// line for stderr with the figures, for one channel's waveform, request and result.
//
// - the residual RMS above request.max_residual of the peak;
// - a given --f0 that the record's own estimate differs from by more than the record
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
#ifndef HARMONODE_HOSTS_MDXTOOL_FITDIAGNOSTICS_H
#define HARMONODE_HOSTS_MDXTOOL_FITDIAGNOSTICS_H

#include "hosts/mdxtool/HarmonicFit.h"
#include "hosts/mdxtool/InterharmonicSearch.h"

#include <optional>
#include <string>
#include <vector>

struct FitFinding {
    bool error = false;  // the fit is refused (no periodic signal), not only warned about
    std::string text;    // without the program's prefix
};

// computed: the residual of the fit's rows and its spectrum where the search for lines
// left them (fit_clear_of_lines), else computed here.
std::vector<FitFinding> diagnose_fit(const Waveform& wave, const FitRequest& request,
                                     const FitResult& fit,
                                     const std::optional<ResidualOfRows>& computed = std::nullopt);

// What fit runs for one channel: the fit clear of the lines between the harmonics
// (InterharmonicSearch.h), the fundamental that THD is taken against checked, and the
// findings. Throws as fit_waveform and fundamental_frequency do.
struct CheckedFit {
    FitResult fit;
    std::vector<FitFinding> findings;
};
CheckedFit fit_with_findings(const Waveform& wave, const FitRequest& request);

// The record's own estimate of f0, found as when none is given (none when it has none),
// and in resolution the difference from it that the record resolves.
std::optional<double> record_fundamental(const Waveform& wave, const FitRequest& request,
                                         double* resolution);

// A given f0 that the record's own estimate (FitResult::record_f0) contradicts, and whose
// rows do not describe the samples (a residual above max_residual of the peak): the series of
// an f0 that does describe them is the record's, with or without a line at f0 itself.
bool f0_contradicted(const FitResult& fit, double max_residual);

// The harmonic of f0 that THD and the percentages are taken against: request.fundamental
// (the nearest multiple h f0, h >= 1), or f0. Throws HostError (kExitUsage) for a
// --fundamental that lies 1% of f0 or more from every harmonic row.
double fundamental_frequency(const FitRequest& request, const FitResult& fit);

// The amplitude of the row within a millionth of frequency, or 0.
double row_amplitude_at(const std::vector<SeriesRow>& rows, double frequency);

#endif

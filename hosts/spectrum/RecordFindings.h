// What a fit says about the record itself rather than about its rows: how well the record
// determines f0, and where it has gaps.
//
// - an estimated f0 from fewer than 4 periods of it: the record is too short to determine f0
//   well, with the estimate's standard error;
// - gaps in the time stamps of a record at one rate (SampleGaps.h): where and how long, and
//   that the fit took the samples present.
#ifndef HARMONODE_HOSTS_SPECTRUM_RECORDFINDINGS_H
#define HARMONODE_HOSTS_SPECTRUM_RECORDFINDINGS_H

#include "hosts/spectrum/FitFinding.h"
#include "hosts/spectrum/HarmonicFit.h"

#include <optional>
#include <vector>

namespace spectrum {

// The standard error of an estimate of f0 from the record (the Cramer-Rao bound of a series
// of harmonics in white noise of the residual's RMS): sqrt(24) s / (2 pi T sqrt(N) sqrt(sum
// h^2 A_h^2)) over the record's span T and N samples, s the residual's RMS over the samples
// the rows' coefficients leave free.
double f0_standard_error(const FitResult& fit);

std::vector<FitFinding> record_findings(const FitResult& fit);

// An estimated f0 that differs from the line frequency the record names (COMTRADE's lf; 0:
// none) by more than the record resolves (ten standard errors) and more than a grid strays
// from its nominal frequency (half a percent).
std::optional<FitFinding> line_frequency_finding(double line_frequency, const FitResult& fit);

}  // namespace spectrum

#endif

// Which row of a fit is its fundamental: the line THD and the percentages are taken
// against, and whether a given f0 is the record's own. The search for lines, the findings
// and the command's figures ask the same rule here.
#ifndef HARMONODE_HOSTS_SPECTRUM_FITFUNDAMENTAL_H
#define HARMONODE_HOSTS_SPECTRUM_FITFUNDAMENTAL_H

#include "hosts/spectrum/HarmonicFit.h"

#include <vector>

using mdxfiles::SeriesRow;

namespace spectrum {

// A given f0 that the record's own estimate (FitResult::record_f0) contradicts, and whose
// rows do not describe the samples (a residual above max_residual of the peak): the series of
// an f0 that does describe them is the record's, with or without a line at f0 itself.
bool f0_contradicted(const FitResult& fit, double max_residual);

// The harmonic of f0 that THD and the percentages are taken against: request.fundamental
// (the nearest multiple h f0, h >= 1), or f0. Throws FitError (fundamental_at_no_row,
// frequency the one asked for, f0) for a fundamental that lies 1% of f0 or more from every
// harmonic row.
double fundamental_frequency(const FitRequest& request, const FitResult& fit);

// The amplitude of the row within a millionth of frequency, or 0.
double row_amplitude_at(const std::vector<SeriesRow>& rows, double frequency);

}  // namespace spectrum

#endif

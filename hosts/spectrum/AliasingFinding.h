// A record whose harmonics have not fallen by the Nyquist frequency: the harmonics just below
// it (the last fifth of those below it, 16 at most) still above 1 % of the fundamental. The
// harmonics above the Nyquist frequency then fold onto those below it, and the rows may hold
// them: the record may be aliased (sampled too slowly for its harmonics).
#ifndef HARMONODE_HOSTS_SPECTRUM_ALIASINGFINDING_H
#define HARMONODE_HOSTS_SPECTRUM_ALIASINGFINDING_H

#include "hosts/spectrum/FitFinding.h"
#include "hosts/spectrum/HarmonicFit.h"

#include <cstddef>
#include <optional>

namespace spectrum {

// The first of the harmonics it looks at, of those available below the Nyquist frequency
// (at least 2): the last fifth of them, 16 at most.
std::size_t aliasing_band_first(std::size_t available);

// For uniform samples; none for others (a simulator's own time points fold nothing). A fit
// of the samples as they are on the sample grid hands on the Hann-windowed amplitudes of
// those harmonics from its transform (FitResult::hann_band); others are summed here.
std::optional<FitFinding> aliasing_finding(const waveform::Waveform& wave,
                                           const FitRequest& request, const FitResult& fit);

}  // namespace spectrum

#endif

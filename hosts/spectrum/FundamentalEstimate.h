// The fundamental frequency of uniform samples when the user does not give it: the largest
// line of a Hann-windowed FFT, moved down to a sub-harmonic that carries energy of its own
// (a rectifier's current peaks at its 3rd harmonic), placed between the bins by the
// parabola through the logarithms of three magnitudes, then refined beyond the bin by the
// phase drift between the first and the last half of the record.
#ifndef HARMONODE_HOSTS_SPECTRUM_FUNDAMENTALESTIMATE_H
#define HARMONODE_HOSTS_SPECTRUM_FUNDAMENTALESTIMATE_H

#include "hosts/spectrum/HannSums.h"

#include <cstddef>
#include <functional>

namespace spectrum {

struct FundamentalEstimate {
    double frequency = 0.0;
    // False when the record holds fewer than 4 periods: the estimate is then the FFT's
    // alone, good to a small fraction of a bin.
    bool refined = false;
};

// Throws FitError (no_periodic_signal, no_fundamental_below_nyquist) when the samples hold
// no periodic signal to estimate.
FundamentalEstimate estimate_fundamental(const UniformSamples& samples);
// The same for count samples at start + n step that sample writes into an array of count
// (a spline through samples that are not uniform): written into the transform's own input
// and windowed there, then written there again for the refinement once the spectrum is
// read, so that they need no array of their own beside the transform's.
FundamentalEstimate estimate_fundamental_of(std::size_t count, double start, double step,
                                            const std::function<void(double*)>& sample);

}  // namespace spectrum

#endif

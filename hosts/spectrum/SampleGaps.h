// Gaps in a record sampled at one rate: jumps of its time stamps well beyond its step (a
// block of samples lost by a logger, samples left out as missing). A record whose steps vary
// otherwise (a simulator's own time points) has no step to hold a jump against, and no gaps.
#ifndef HARMONODE_HOSTS_SPECTRUM_SAMPLEGAPS_H
#define HARMONODE_HOSTS_SPECTRUM_SAMPLEGAPS_H

#include <cstddef>
#include <string>
#include <vector>

namespace spectrum {

struct SampleGap {
    double after = 0.0;   // the time of the last sample before it
    double length = 0.0;  // the time to the next sample, less one step
};

struct SampleSteps {
    double step = 0.0;  // the record's step: the median distance of its samples
    std::vector<SampleGap> gaps;
};

// The step and gaps of samples first..last: a gap is a jump of 2 steps or more where every
// other step is within a thousandth of the step (uniform but for the gaps); none otherwise.
SampleSteps sample_steps(const std::vector<double>& time, std::size_t first, std::size_t last);

// The gaps well beyond the step (of kNamedGapSteps steps or more; a sample or two left out
// is no news), "a gap in the time stamps: 0.05 s without samples after 0.4 s (500 steps of
// 0.0001 s)", or "3 gaps in the time stamps, 0.081 s in all, the longest 0.05 s after 0.4 s
// (...)"; empty when there are none.
inline constexpr double kNamedGapSteps = 5.0;
std::string gaps_text(const SampleSteps& steps);

}  // namespace spectrum

#endif

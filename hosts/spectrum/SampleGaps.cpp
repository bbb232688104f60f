#include "hosts/spectrum/SampleGaps.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/ChunkedWork.h"

#include <algorithm>
#include <atomic>
#include <cmath>

using program_kit::brief_text;

namespace spectrum {

namespace {
// A jump of this many steps or more is a gap; other steps within this share of the step.
constexpr double kGapSteps = 2.0;
constexpr double kStepTolerance = 1e-3;
// Distances of one thread's share of the look for steps of their own.
constexpr std::size_t kDistanceChunk = 65536;

// True when the distances of samples first..last hold one that can be neither a gap nor
// within kStepTolerance of the median step, whatever the median is: the median is at least
// the shortest distance and, where the steps are uniform but for gaps, within the
// tolerance of it, so a distance above (1 + tol) / (1 - tol) of the shortest and below
// 2 (1 - tol) of it is neither (both bounds taken a millionth of a millionth inwards, for
// the rounding of the products). Such records (jittered, a simulator's own time points)
// need no median: sample_steps finds no step for them.
bool has_steps_of_their_own(const std::vector<double>& time, std::size_t first, std::size_t last)
{
    const std::size_t count = last - first;
    const std::vector<double> shortest =
        chunked<double>(count, kDistanceChunk, [&](std::size_t from, std::size_t to) {
            double least = HUGE_VAL;
            for (std::size_t i = first + 1 + from; i < first + 1 + to; ++i)
                least = std::min(least, time[i] - time[i - 1]);
            return least;
        });
    double least = HUGE_VAL;
    for (const double part : shortest) least = std::min(least, part);
    if (!(least > 0.0) || !std::isfinite(least)) return false;
    const double above = (1.0 + kStepTolerance) / (1.0 - kStepTolerance) * least * (1.0 + 1e-12);
    const double below = kGapSteps * (1.0 - kStepTolerance) * least * (1.0 - 1e-12);
    std::atomic<bool> found{false};
    chunked<char>(count, kDistanceChunk, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = first + 1 + from; i < first + 1 + to && !found.load(); ++i) {
            const double distance = time[i] - time[i - 1];
            if (distance > above && distance < below) found = true;
        }
        return char{0};
    });
    return found;
}
}  // namespace

SampleSteps sample_steps(const std::vector<double>& time, std::size_t first, std::size_t last)
{
    SampleSteps steps;
    if (last < first + 2) return steps;
    if (has_steps_of_their_own(time, first, last)) return steps;
    std::vector<double> distances;
    distances.reserve(last - first);
    for (std::size_t i = first + 1; i <= last; ++i) distances.push_back(time[i] - time[i - 1]);
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    const double step = *middle;
    if (!(step > 0.0)) return steps;
    for (std::size_t i = first + 1; i <= last; ++i) {
        const double distance = time[i] - time[i - 1];
        if (distance >= kGapSteps * step * (1.0 - kStepTolerance)) {
            steps.gaps.push_back({time[i - 1], distance - step});
        } else if (std::fabs(distance - step) > kStepTolerance * step) {
            return {};  // steps of their own: no step to hold jumps against
        }
    }
    steps.step = step;
    return steps;
}

std::string gaps_text(const SampleSteps& all)
{
    SampleSteps steps{all.step, {}};
    for (const SampleGap& gap : all.gaps) {
        if (gap.length >= (kNamedGapSteps - 1.0) * all.step) steps.gaps.push_back(gap);
    }
    if (steps.gaps.empty()) return "";
    const auto longest = std::max_element(
        steps.gaps.begin(), steps.gaps.end(),
        [](const SampleGap& a, const SampleGap& b) { return a.length < b.length; });
    const std::string of_steps = " (" + brief_text(std::round(longest->length / steps.step), 10) +
                                 " steps of " + brief_text(steps.step, 6) + " s)";
    if (steps.gaps.size() == 1) {
        return "a gap in the time stamps: " + brief_text(longest->length, 6) +
               " s without samples after " + brief_text(longest->after, 10) + " s" + of_steps;
    }
    double total = 0.0;
    for (const SampleGap& gap : steps.gaps) total += gap.length;
    return std::to_string(steps.gaps.size()) + " gaps in the time stamps, " + brief_text(total, 6) +
           " s in all, the longest " + brief_text(longest->length, 6) + " s after " +
           brief_text(longest->after, 10) + " s" + of_steps;
}

}  // namespace spectrum

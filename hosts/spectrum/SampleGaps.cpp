#include "hosts/spectrum/SampleGaps.h"

#include "hosts/program_kit/NumberText.h"

#include <algorithm>
#include <cmath>

using program_kit::brief_text;

namespace spectrum {

namespace {
// A jump of this many steps or more is a gap; other steps within this share of the step.
constexpr double kGapSteps = 2.0;
constexpr double kStepTolerance = 1e-3;
}  // namespace

SampleSteps sample_steps(const std::vector<double>& time, std::size_t first, std::size_t last)
{
    SampleSteps steps;
    if (last < first + 2) return steps;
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

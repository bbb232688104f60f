#include "hosts/spectrum/AliasingFinding.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/FitFundamental.h"
#include "hosts/spectrum/HannSums.h"
#include "hosts/spectrum/SeriesFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

using program_kit::brief_text;
using waveform::Waveform;

namespace spectrum {

namespace {
constexpr double kHighShare = 0.01;    // of the fundamental
constexpr double kLastBand = 0.2;      // of the harmonics below the Nyquist frequency
constexpr std::size_t kMostLast = 16;  // harmonics looked at
}  // namespace

std::optional<FitFinding> aliasing_finding(const Waveform& wave, const FitRequest& request,
                                           const FitResult& fit)
{
    const std::size_t available = fit.harmonics_available;
    if (!fit.uniform || fit.periods < 2 || available < 2 || wave.time.size() < 2) return {};
    const double fundamental_at = fundamental_frequency(request, fit);
    if (!has_fundamental(fit.rows, fundamental_at)) return {};
    const double fundamental = row_amplitude_at(fit.rows, fundamental_at);
    const std::size_t band = std::max<std::size_t>(
        1, std::min(kMostLast, static_cast<std::size_t>(
                                   std::ceil(kLastBand * static_cast<double>(available)))));
    const std::size_t first = available - band + 1;
    // The Hann sums of the window's samples at the last harmonics.
    const auto begin = std::lower_bound(wave.time.begin(), wave.time.end(), fit.window_begin);
    const std::size_t offset = static_cast<std::size_t>(begin - wave.time.begin());
    const std::size_t count = wave.time.size() - offset;
    if (count < 2) return {};
    const double step = (wave.time.back() - wave.time[offset]) / static_cast<double>(count - 1);
    const UniformSamples samples{wave.value.data() + offset, count, wave.time[offset], step};
    const HannSums sums = hann_sums(samples, fit.window_begin, fit.window_end - fit.window_begin,
                                    fit.f0, first, available);
    if (!(sums.weight > 0.0)) return {};
    std::size_t highest = 0;
    double highest_amplitude = 0.0;
    for (std::size_t k = 0; k < sums.sums.size(); ++k) {
        const double amplitude = 2.0 * std::abs(sums.sums[k]) / sums.weight;
        if (amplitude > kHighShare * fundamental && amplitude >= highest_amplitude) {
            highest = first + k;
            highest_amplitude = amplitude;
        }
    }
    if (highest == 0) return {};
    const double nyquist = 0.5 / step;
    return FitFinding{
        false, "the harmonics have not fallen by the Nyquist frequency " + brief_text(nyquist, 10) +
                   " Hz: harmonic " + std::to_string(highest) + " at " +
                   brief_text(static_cast<double>(highest) * fit.f0, 10) + " Hz is " +
                   brief_text(100.0 * highest_amplitude / fundamental, 3) +
                   " % of the fundamental: the record may be aliased (the harmonics above the "
                   "Nyquist frequency folded onto the rows); a higher sample rate shows"};
}

}  // namespace spectrum

#include "hosts/spectrum/AliasingFinding.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/FitFundamental.h"
#include "hosts/spectrum/HannSums.h"
#include "hosts/spectrum/SeriesFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

using program_kit::brief_text;
using waveform::Waveform;

namespace spectrum {

namespace {
constexpr double kHighShare = 0.01;    // of the fundamental
constexpr double kLastBand = 0.2;      // of the harmonics below the Nyquist frequency
constexpr std::size_t kMostLast = 16;  // harmonics looked at
constexpr double kEqualShare = 1e-9;   // amplitudes this close are the same line's size
}  // namespace

std::size_t aliasing_band_first(std::size_t available)
{
    const std::size_t band = std::max<std::size_t>(
        1, std::min(kMostLast, static_cast<std::size_t>(
                                   std::ceil(kLastBand * static_cast<double>(available)))));
    return available - band + 1;
}

std::optional<FitFinding> aliasing_finding(const Waveform& wave, const FitRequest& request,
                                           const FitResult& fit)
{
    const std::size_t available = fit.harmonics_available;
    if (!fit.uniform || fit.periods < 2 || available < 2 || wave.time.size() < 2) return {};
    const double fundamental_at = fundamental_frequency(request, fit);
    if (!has_fundamental(fit.rows, fundamental_at)) return {};
    const double fundamental = row_amplitude_at(fit.rows, fundamental_at);
    const std::size_t first = aliasing_band_first(available);
    const auto begin = std::lower_bound(wave.time.begin(), wave.time.end(), fit.window_begin);
    const std::size_t offset = static_cast<std::size_t>(begin - wave.time.begin());
    const std::size_t count = wave.time.size() - offset;
    if (count < 2) return {};
    const double step = (wave.time.back() - wave.time[offset]) / static_cast<double>(count - 1);
    // The Hann-windowed amplitudes of the window's samples at the last harmonics: from the
    // fit's transform where it kept them, else by the Hann sums.
    std::vector<double> amplitudes =
        fit.hann_band.first == first ? fit.hann_band.amplitudes : std::vector<double>{};
    if (amplitudes.empty()) {
        const UniformSamples samples{wave.value.data() + offset, count, wave.time[offset], step};
        const HannSums sums = hann_sums(
            samples, fit.window_begin, fit.window_end - fit.window_begin, fit.f0, first, available);
        if (!(sums.weight > 0.0)) return {};
        for (const std::complex<double>& sum : sums.sums)
            amplitudes.push_back(2.0 * std::abs(sum) / sums.weight);
    }
    // The largest of them, the highest harmonic among lines equal to their rounding (which
    // the transform's amplitudes and the sums' round apart).
    if (amplitudes.empty()) return {};
    const double largest = *std::max_element(amplitudes.begin(), amplitudes.end());
    std::size_t highest = 0;
    double highest_amplitude = 0.0;
    for (std::size_t k = 0; k < amplitudes.size(); ++k) {
        const double amplitude = amplitudes[k];
        if (amplitude > kHighShare * fundamental && amplitude >= (1.0 - kEqualShare) * largest) {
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

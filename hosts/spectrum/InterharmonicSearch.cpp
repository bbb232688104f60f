#include "hosts/spectrum/InterharmonicSearch.h"

#include "hosts/spectrum/ChunkedWork.h"
#include "hosts/spectrum/FitDiagnostics.h"
#include "hosts/spectrum/FitFundamental.h"
#include "hosts/spectrum/HannSums.h"
#include "hosts/spectrum/RealSpectrum.h"
#include "hosts/spectrum/Resampling.h"
#include "hosts/spectrum/SeriesFigures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

using mdxfiles::SeriesRow;
using mdxfiles::wrapped_phase;
using waveform::Waveform;

namespace spectrum {

namespace {
// Bins of the Hann window's main lobe either side of a line: closer to a harmonic, a line
// is not told from it.
constexpr double kHarmonicLobe = 2.5;
// A line stands out of the noise at this many times the median magnitude of the spectrum
// (white noise's largest of a million bins is about 5 times its median).
constexpr double kNoiseFactor = 10.0;
// Rounds of fitting without the lines and looking for them again.
constexpr int kRounds = 1;
// Samples of one thread's share of the Hann window.
constexpr std::size_t kWindowChunk = 65536;

// The Hann sum at frequency over the uniform residual, the window spanning every sample.
std::complex<double> hann_sum_at(const WindowResidual& residual, double frequency, double* weight)
{
    const UniformSamples samples{residual.uniform.data(), residual.uniform.size(), residual.start,
                                 residual.step};
    const double length = static_cast<double>(residual.uniform.size()) * residual.step;
    const HannSums at =
        hann_sums(samples, residual.start - 0.5 * residual.step, length, frequency, 1, 1);
    *weight = at.weight;
    return at.sums[0];
}

// The frequency within a bin either side of centre where the Hann sum is largest (a
// golden-section search: the main lobe has one peak there).
double refined_frequency(const WindowResidual& residual, double centre, double bin)
{
    constexpr double kGolden = 0.6180339887498949;
    double low = centre - bin, high = centre + bin;
    double weight = 0.0;
    auto size = [&](double f) { return std::abs(hann_sum_at(residual, f, &weight)); };
    double a = high - kGolden * (high - low), b = low + kGolden * (high - low);
    double size_a = size(a), size_b = size(b);
    for (int i = 0; i < 32; ++i) {
        if (size_a < size_b) {
            low = a;
            a = b;
            size_a = size_b;
            b = low + kGolden * (high - low);
            size_b = size(b);
        } else {
            high = b;
            b = a;
            size_b = size_a;
            a = high - kGolden * (high - low);
            size_a = size(a);
        }
    }
    return 0.5 * (low + high);
}

bool near_a_harmonic(double frequency, double f0, double bin)
{
    const double h = std::round(frequency / f0);
    return std::fabs(frequency - h * f0) < kHarmonicLobe * bin;
}

// The median of 2 |X_k| / weight, ordered by |X_k|^2 (no square root a bin). Samples near
// the largest double may leave infinities and NaNs in the bins: a NaN counts as the
// largest, so that the ordering stays strict, and a median whose square overflows is
// taken from the bins' magnitudes themselves.
double median_of(const HannSpectrum& spectrum)
{
    const std::size_t count = spectrum.bins.size();
    if (count == 0) return 0.0;
    std::vector<double> power(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double p = std::norm(spectrum.bins[k]);
        power[k] = std::isnan(p) ? HUGE_VAL : p;
    }
    const auto middle = power.begin() + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(power.begin(), middle, power.end());
    if (std::isfinite(*middle)) return 2.0 * std::sqrt(*middle) / spectrum.weight;
    std::vector<double> magnitude(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double size = std::abs(spectrum.bins[k]);
        magnitude[k] = std::isnan(size) ? HUGE_VAL : size;
    }
    const auto middle_size = magnitude.begin() + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(magnitude.begin(), middle_size, magnitude.end());
    return 2.0 * *middle_size / spectrum.weight;
}

Waveform without_lines(const Waveform& wave, const std::vector<SeriesRow>& lines, double f0)
{
    Waveform cleaned = wave;
    const std::vector<double> line_values =
        series_values(lines, f0, wave.time, 0, wave.time.size() - 1);
    for (std::size_t i = 0; i < cleaned.value.size(); ++i) cleaned.value[i] -= line_values[i];
    return cleaned;
}

double least_line(const FitRequest& request, const FitResult& fit)
{
    const double fundamental = fundamental_frequency(request, fit);
    if (has_fundamental(fit.rows, fundamental))
        return kLeastLineShare * row_amplitude_at(fit.rows, fundamental);
    // A series with no fundamental of its own: against its largest row.
    double largest = 0.0;
    for (const SeriesRow& row : fit.rows) largest = std::max(largest, row.amplitude);
    return kLeastLineShare * largest;
}

// The fit again of the samples without the lines that the last fit leaves.
FitResult fit_along_lines(const Waveform& wave, const FitRequest& request, FitResult fit,
                          std::optional<ResidualOfRows>* computed)
{
    // A residual too small to hold a line of the least amplitude sought.
    if (most_hann_amplitude(fit.residual_rms) < 0.5 * least_line(request, fit)) return fit;
    WindowResidual residual = window_residual(wave, fit, fit.rows);
    HannSpectrum spectrum;
    std::vector<SeriesRow> lines =
        find_lines(residual, fit.f0, least_line(request, fit), &spectrum);
    if (lines.empty()) {
        if (computed) *computed = ResidualOfRows{std::move(residual), std::move(spectrum)};
        return fit;
    }
    for (int round = 0; round < kRounds; ++round) {
        fit = fit_waveform(without_lines(wave, lines, fit.f0), request);
        std::vector<SeriesRow> found =
            find_lines(window_residual(wave, fit, fit.rows), fit.f0, least_line(request, fit));
        // Lines that a better f0 leaves no trace of were the harmonics' leakage.
        if (found.empty()) return fit_waveform(wave, request);
        lines = found;
    }
    fit = fit_waveform(without_lines(wave, lines, fit.f0), request);
    fit.lines = lines;
    fit.hann_band = {};  // of the samples without the lines: the aliasing finding sums its own
    if (request.interharmonics) {
        fit.rows.insert(fit.rows.end(), lines.begin(), lines.end());
        std::stable_sort(
            fit.rows.begin(), fit.rows.end(),
            [](const SeriesRow& a, const SeriesRow& b) { return a.frequency < b.frequency; });
    }
    // The residual and the peak of the samples as they are, against the rows written.
    const WindowResidual written = window_residual(wave, fit, fit.rows);
    double sum = 0.0;
    for (const double r : written.at) sum += r * r;
    fit.residual_rms = std::sqrt(sum / static_cast<double>(written.at.size()));
    fit.peak = written.peak;
    return fit;
}
}  // namespace

double most_hann_amplitude(double residual_rms)
{
    return 10.0 * 4.0 * std::sqrt(3.0 / 8.0) * residual_rms;
}

double most_hann_energy(double residual_rms)
{
    // scale * sum |X_k|^2 <= 2 / (n * 3n/8) * n * sum (w x)^2 <= 16/3 of the mean square.
    const double margin = 10.0 * residual_rms;
    return 16.0 / 3.0 * margin * margin;
}

HannSpectrum hann_spectrum(const std::vector<double>& uniform)
{
    HannSpectrum spectrum;
    const std::size_t count = uniform.size();
    const double turn = std::numbers::pi / static_cast<double>(count);
    struct Weights {
        double sum = 0.0, square_sum = 0.0;
    };
    spectrum.bins = real_spectrum_of(count, [&](double* windowed) {
        // The window in chunks on several threads, the chunks' weights added in their order.
        const std::vector<Weights> parts =
            chunked<Weights>(count, kWindowChunk, [&](std::size_t from, std::size_t to) {
                Weights part;
                for (std::size_t i = from; i < to; ++i) {
                    const double s = std::sin(turn * (static_cast<double>(i) + 0.5));
                    const double w = s * s;
                    windowed[i] = w * uniform[i];
                    part.sum += w;
                    part.square_sum += w * w;
                }
                return part;
            });
        for (const Weights& part : parts) {
            spectrum.weight += part.sum;
            spectrum.square_weight += part.square_sum;
        }
    });
    spectrum.median = median_of(spectrum);
    return spectrum;
}

double median_amplitude(const HannSpectrum& spectrum)
{
    return spectrum.median;
}

WindowResidual window_residual(const Waveform& wave, const FitResult& fit,
                               const std::vector<SeriesRow>& rows)
{
    const std::vector<double>& time = wave.time;
    const double record_step = (time.back() - time.front()) / static_cast<double>(time.size() - 1);
    WindowResidual residual;
    residual.first = static_cast<std::size_t>(
        std::lower_bound(time.begin(), time.end(), fit.window_begin - 0.5 * record_step) -
        time.begin());
    const double end = fit.window_end - (fit.uniform ? 0.25 * record_step : 0.0);
    const std::size_t after =
        static_cast<std::size_t>(std::upper_bound(time.begin(), time.end(), end) - time.begin());
    residual.last = std::max(after, residual.first + 1) - 1;
    residual.last = std::min(residual.last, time.size() - 1);
    const std::vector<double> series =
        series_values(rows, fit.f0, time, residual.first, residual.last);
    for (std::size_t i = residual.first; i <= residual.last; ++i) {
        residual.at.push_back(wave.value[i] - series[i - residual.first]);
        residual.peak = std::max(residual.peak, std::fabs(wave.value[i]));
    }
    const std::size_t count = residual.at.size();
    residual.start = time[residual.first];
    residual.step =
        count > 1 ? (time[residual.last] - residual.start) / static_cast<double>(count - 1) : 0.0;
    if (fit.uniform) {
        residual.uniform = residual.at;
    } else {
        std::vector<double> window_time(
            time.begin() + static_cast<std::ptrdiff_t>(residual.first),
            time.begin() + static_cast<std::ptrdiff_t>(residual.last) + 1);
        residual.uniform = resample_uniform(window_time, residual.at, 0, count - 1, residual.start,
                                            residual.step, count);
    }
    return residual;
}

std::vector<SeriesRow> find_lines(const WindowResidual& residual, double f0, double least_amplitude,
                                  HannSpectrum* first_spectrum)
{
    std::vector<SeriesRow> lines;
    const std::size_t count = residual.uniform.size();
    if (count < 16 || !(residual.step > 0.0) || !(least_amplitude > 0.0)) {
        if (first_spectrum != nullptr) *first_spectrum = hann_spectrum(residual.uniform);
        return lines;
    }
    const double bin = 1.0 / (static_cast<double>(count) * residual.step);
    WindowResidual left = residual;  // what the lines found so far leave
    std::vector<char> passed(count / 2 + 1, 0);
    for (std::size_t k = 0; k < passed.size(); ++k) {
        passed[k] =
            near_a_harmonic(static_cast<double>(k) * bin, f0, bin) || k + 2 >= passed.size();
    }
    // The spectrum of what is left, computed again only when a line has been taken off.
    HannSpectrum spectrum = hann_spectrum(left.uniform);
    while (lines.size() < kMostLines) {
        const double noise = median_amplitude(spectrum);
        // The largest bin by |X_k|^2 (no square root a bin), then its amplitude.
        std::size_t peak = 0;
        double peak_power = 0.0;
        for (std::size_t k = 1; k < spectrum.bins.size(); ++k) {
            const double power = std::norm(spectrum.bins[k]);
            if (!passed[k] && (peak == 0 || power > peak_power)) {
                peak = k;
                peak_power = power;
            }
        }
        const double peak_amplitude =
            peak == 0 ? 0.0 : 2.0 * std::abs(spectrum.bins[peak]) / spectrum.weight;
        if (peak == 0 || peak_amplitude < 0.5 * least_amplitude ||
            !(peak_amplitude > kNoiseFactor * noise)) {
            break;
        }
        const double frequency = refined_frequency(left, static_cast<double>(peak) * bin, bin);
        double sum_weight = 0.0;
        const std::complex<double> sum = hann_sum_at(left, frequency, &sum_weight);
        const double amplitude = 2.0 * std::abs(sum) / sum_weight;
        passed[peak] = 1;
        if (near_a_harmonic(frequency, f0, bin) || amplitude < least_amplitude) continue;
        const SeriesRow line{
            frequency, amplitude,
            wrapped_phase(std::arg(std::complex<double>(-sum.imag(), sum.real())))};
        for (std::size_t i = 0; i < count; ++i) {
            const double cycles = frequency * (left.start + static_cast<double>(i) * left.step);
            left.uniform[i] -=
                amplitude *
                std::sin(2.0 * std::numbers::pi * (cycles - std::floor(cycles)) + line.phase);
        }
        lines.push_back(line);
        spectrum = hann_spectrum(left.uniform);
    }
    if (first_spectrum != nullptr && lines.empty()) *first_spectrum = std::move(spectrum);
    std::sort(lines.begin(), lines.end(),
              [](const SeriesRow& a, const SeriesRow& b) { return a.frequency < b.frequency; });
    return lines;
}

FitResult fit_clear_of_lines(const Waveform& wave, const FitRequest& request,
                             const RecordFundamental& record,
                             std::optional<ResidualOfRows>* computed)
{
    FitResult fit = fit_waveform(wave, request);
    fit.record_f0 = record.f0;
    fit.record_f0_resolution = record.resolution;
    // Against an f0 the record contradicts, every harmonic leaves lines beside it: the
    // fit is kept as asked for (the findings say why it does not fit).
    if (f0_contradicted(fit, request.max_residual)) return fit;
    fit = fit_along_lines(wave, request, fit, computed);
    fit.record_f0 = record.f0;
    fit.record_f0_resolution = record.resolution;
    return fit;
}

}  // namespace spectrum

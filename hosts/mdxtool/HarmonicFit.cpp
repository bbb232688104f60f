#include "hosts/mdxtool/HarmonicFit.h"

#include "hosts/common/HostError.h"
#include "hosts/common/NumberText.h"
#include "hosts/mdxtool/FundamentalEstimate.h"
#include "hosts/mdxtool/HannSums.h"
#include "hosts/mdxtool/RealSpectrum.h"
#include "hosts/mdxtool/Resampling.h"
#include "hosts/mdxtool/SampleLeastSquares.h"
#include "hosts/mdxtool/SeriesFigures.h"
#include "hosts/mdxtool/SeriesRow.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <numbers>
#include <numeric>
#include <optional>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Samples within this share of a step of their place on a uniform grid are taken as
// uniform (times printed with a few digits stay uniform).
constexpr double kUniformTolerance = 1e-3;
// A window within this share of a step of a whole number of steps is taken as whole.
constexpr double kWholeStepsTolerance = 1e-6;
// A DC row is written when the mean exceeds this share of the largest amplitude (a pure
// sine's mean is rounding, and the Hann sums' is their discretisation, not DC).
constexpr double kDcShare = 1e-9;
// The Hann sums cost a multiplication per sample and harmonic: without an explicit
// --harmonics, --energy chooses among this many.
constexpr std::size_t kHannEnergyHarmonics = 1000;
// Resampled windows: at least this many points per period, at most this many in all.
constexpr std::size_t kLeastPointsPerPeriod = 64;
constexpr std::size_t kMostResampledPoints = std::size_t{1} << 24;

// 2 pi times the fractional part of cycles, for phases of large times.
double turns_angle(double cycles)
{
    return kTwoPi * (cycles - std::floor(cycles));
}

struct Coefficients {
    double dc = 0.0;
    std::vector<double> amplitude;  // [h], h = 1..H (index 0 unused)
    std::vector<double> phase;
};

// From the FFT of a window of whole periods that begins at begin: harmonic h is bin
// periods*h; A = 2|X|/M, phi = arg(iX) - 2 pi h f0 begin.
Coefficients from_spectrum(const std::complex<double>* spectrum, std::size_t size,
                           std::size_t periods, std::size_t harmonics, double f0, double begin)
{
    Coefficients c;
    const double m = static_cast<double>(size);
    c.dc = spectrum[0].real() / m;
    c.amplitude.assign(harmonics + 1, 0.0);
    c.phase.assign(harmonics + 1, 0.0);
    for (std::size_t h = 1; h <= harmonics; ++h) {
        const std::complex<double> x = spectrum[periods * h];
        c.amplitude[h] = 2.0 * std::abs(x) / m;
        c.phase[h] = wrapped_phase(std::arg(std::complex<double>(-x.imag(), x.real())) -
                                   turns_angle(static_cast<double>(h) * f0 * begin));
    }
    return c;
}

Coefficients from_hann_sums(const HannSums& sums, std::size_t harmonics)
{
    Coefficients c;
    c.dc = sums.sums[0].real() / sums.weight;
    c.amplitude.assign(harmonics + 1, 0.0);
    c.phase.assign(harmonics + 1, 0.0);
    for (std::size_t h = 1; h <= harmonics; ++h) {
        const std::complex<double> x = sums.sums[h];
        c.amplitude[h] = 2.0 * std::abs(x) / sums.weight;
        c.phase[h] = wrapped_phase(std::arg(std::complex<double>(-x.imag(), x.real())));
    }
    return c;
}

// The harmonics the rows hold: 1..N, or the fewest that reach the share of the energy.
std::vector<std::size_t> chosen_harmonics(const Coefficients& c, const FitRequest& request,
                                          std::size_t available, bool* with_dc)
{
    const double largest = *std::max_element(c.amplitude.begin(), c.amplitude.end());
    std::vector<std::size_t> chosen;
    if (!request.energy) {
        *with_dc = std::fabs(c.dc) > kDcShare * largest;
        const std::size_t count =
            request.harmonics ? *request.harmonics : std::min(kDefaultHarmonics, available);
        for (std::size_t h = 1; h <= count; ++h) chosen.push_back(h);
        return chosen;
    }
    // Energy of each row: c^2 for DC, A^2/2 for a harmonic; index 0 stands for DC.
    std::vector<double> energy(c.amplitude.size());
    energy[0] = c.dc * c.dc;
    for (std::size_t h = 1; h < energy.size(); ++h)
        energy[h] = 0.5 * c.amplitude[h] * c.amplitude[h];
    std::vector<std::size_t> order(energy.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return energy[a] > energy[b]; });
    const double total = std::accumulate(energy.begin(), energy.end(), 0.0);
    double held = 0.0;
    *with_dc = false;
    for (const std::size_t index : order) {
        if (held >= *request.energy * total && !(chosen.empty() && !*with_dc)) break;
        held += energy[index];
        if (index == 0) {
            *with_dc = true;
        } else {
            chosen.push_back(index);
        }
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

std::vector<SeriesRow> rows_of(const Coefficients& c, const std::vector<std::size_t>& harmonics,
                               bool with_dc, double f0)
{
    std::vector<SeriesRow> rows;
    if (with_dc) rows.push_back({0.0, c.dc, 0.0});
    for (const std::size_t h : harmonics) {
        rows.push_back({static_cast<double>(h) * f0, c.amplitude[h], c.phase[h]});
    }
    return rows;
}

// Residual of a fit from the FFT of the very samples it was made from: the energy of the
// bins the rows leave out (Parseval), exact and without cancellation.
double residual_from_spectrum(const std::complex<double>* spectrum, std::size_t bins,
                              std::size_t size, std::size_t periods,
                              const std::vector<std::size_t>& harmonics, bool with_dc)
{
    std::vector<char> taken(bins, 0);
    if (with_dc) taken[0] = 1;
    for (const std::size_t h : harmonics) taken[periods * h] = 1;
    double sum = 0.0;
    for (std::size_t k = 0; k < bins; ++k) {
        if (taken[k]) continue;
        const bool single = k == 0 || (size % 2 == 0 && k == size / 2);
        sum += (single ? 1.0 : 2.0) * std::norm(spectrum[k]);
    }
    const double m = static_cast<double>(size);
    return std::sqrt(sum) / m;
}

// Least squares cost a column per harmonic and sample: --energy chooses among this many.
constexpr std::size_t kLeastSquaresEnergyHarmonics = 200;
// Records of fewer periods than this do not give the spectrum's estimate of f0 its refinement.
constexpr double kRefinedPeriods = 4.0;

// The f0 of the samples first..last as least squares find it, from the spectrum's estimate:
// within two of the spectrum's bins of it for a record with gaps; for a short record, whose
// spectrum puts its estimate at two bins at least (above a half period's frequency), from a
// tenth of a period up. Throws HostError (kExitRunFailed) for a record of less than a period.
double least_squares_estimate(const Waveform& wave, std::size_t first, std::size_t last,
                              double coarse, double estimate_span, double step, bool gapped)
{
    const double nyquist = 0.5 / step;
    const double span = wave.time[last] - wave.time[first] + step;
    const double low =
        gapped ? std::max(0.1 / estimate_span, coarse - 2.0 / estimate_span) : 0.1 / span;
    const double high = std::min(
        gapped ? coarse + 2.0 / estimate_span : coarse * kRefinedPeriods / 2.0, 0.9 * nyquist);
    const std::size_t harmonics = static_cast<std::size_t>(std::clamp(
        std::floor((1.0 - 1e-9) * nyquist / high), 1.0, static_cast<double>(kDefaultHarmonics)));
    const double f0 = least_squares_f0(wave.time, wave.value, first, last, low, high, 1, harmonics);
    if (f0 * span < 1.0) {
        throw run_failure("the record spans " + brief_text(f0 * span, 3) +
                          " periods of the f0 that fits it best, " + brief_text(f0, 6) +
                          " Hz: less than one period does not determine f0 (give --f0)");
    }
    return f0;
}

std::size_t harmonics_wanted(const FitRequest& request, std::size_t available, std::size_t cap)
{
    if (request.harmonics) {
        if (*request.harmonics > available) {
            throw usage_error("--harmonics " + std::to_string(*request.harmonics) + ": only " +
                              std::to_string(available) +
                              " harmonics of f0 lie below the Nyquist frequency of the samples");
        }
        return *request.harmonics;
    }
    if (request.energy) return std::min(available, cap);
    return std::min(kDefaultHarmonics, available);
}

}  // namespace

const char* fit_method_text(FitMethod method)
{
    switch (method) {
        case FitMethod::sample_grid:
            return "FFT of whole periods on the sample grid";
        case FitMethod::hann_window:
            return "Hann-windowed sums over whole periods";
        case FitMethod::resampled:
            return "FFT of whole periods resampled by a cubic spline";
        case FitMethod::least_squares:
            return "least squares on the samples present";
    }
    return "";
}

FitResult fit_waveform(const Waveform& wave, const FitRequest& request)
{
    const std::vector<double>& time = wave.time;
    const std::vector<double>& value = wave.value;
    // The samples between --from and --to.
    std::size_t first = 0, last = time.size() - 1;
    if (request.from)
        first = static_cast<std::size_t>(std::lower_bound(time.begin(), time.end(), *request.from) -
                                         time.begin());
    if (request.to) {
        const auto end = std::upper_bound(time.begin(), time.end(), *request.to);
        if (end == time.begin())
            throw run_failure("no samples up to --to " + brief_text(*request.to, 10));
        last = static_cast<std::size_t>(end - time.begin()) - 1;
    }
    if (first > last || last - first + 1 < kWaveformMinimumSamples) {
        throw run_failure("fewer than " + std::to_string(kWaveformMinimumSamples) +
                          " samples between --from and --to");
    }
    const std::size_t n = last - first + 1;
    const double mean_step = (time[last] - time[first]) / static_cast<double>(n - 1);
    if (!(mean_step > 0.0) || !std::isfinite(mean_step) || !std::isfinite(1.0 / mean_step)) {
        throw run_failure("the sample times span no range a fit can work in");
    }
    double deviation = 0.0;
    for (std::size_t i = first; i <= last; ++i) {
        const double grid = time[first] + static_cast<double>(i - first) * mean_step;
        deviation = std::max(deviation, std::fabs(time[i] - grid));
    }
    FitResult result;
    result.uniform = deviation <= kUniformTolerance * mean_step;
    if (!result.uniform) result.steps = sample_steps(time, first, last);
    const bool gapped = !result.steps.gaps.empty();
    const double step = gapped ? result.steps.step : mean_step;
    result.record_samples = n;
    result.record_span = time[last] - time[first] + (result.uniform ? step : 0.0);

    // Uniform samples for the estimate: the samples themselves, or a spline through them.
    // (The spline's points in an array of no zeros first: the threads that sample the
    // spline fault its pages in.)
    std::unique_ptr<double[]> uniform_values;
    UniformSamples uniform{value.data() + first, n, time[first], step};
    std::optional<CubicSpline> spline;  // solved once for the estimate and the window
    // A record with gaps: its estimate from its longest run without one.
    const auto [run_first, run_last] = gapped ? longest_run(time, first, last, step)
                                              : std::pair<std::size_t, std::size_t>{first, last};
    if (gapped) {
        uniform = {value.data() + run_first, run_last - run_first + 1, time[run_first], step};
    } else if (!result.uniform) {
        spline.emplace(time, value, first, last);
        uniform_values.reset(new double[n]);
        spline->sample_into(uniform_values.get(), time[first], step, n);
        uniform.values = uniform_values.get();
    }

    double f0 = 0.0;
    if (request.f0) {
        f0 = *request.f0;
    } else {
        const FundamentalEstimate estimate = estimate_fundamental(uniform);
        f0 = estimate.frequency;
        result.f0_estimated = true;
        result.f0_refined = estimate.refined;
        if (gapped || !estimate.refined) {
            const double run_span = time[run_last] - time[run_first] + step;
            f0 = least_squares_estimate(wave, first, last, f0,
                                        gapped ? run_span : result.record_span, step, gapped);
            result.f0_refined = true;
        }
    }
    if (!(f0 < 0.5 / step)) {
        throw usage_error("f0 " + brief_text(f0, 10) + " Hz is not below the Nyquist frequency " +
                          brief_text(0.5 / step, 10) + " Hz of the samples");
    }
    result.f0 = f0;

    // The window: whole periods at the end of the record.
    const double duration =
        result.uniform ? static_cast<double>(n) * step : time[last] - time[first];
    // Within the estimate's accuracy of a whole number of periods counts as whole.
    const double whole = std::floor(duration * f0 * (1.0 + 1e-9));
    if (whole < 1.0) {
        throw run_failure("the samples span " + brief_text(duration * f0, 10) +
                          " periods of f0 = " + brief_text(f0, 10) +
                          " Hz; a fit needs one at least");
    }
    std::size_t periods = static_cast<std::size_t>(whole);
    if (request.periods) {
        if (*request.periods > periods) {
            throw usage_error("--periods " + std::to_string(*request.periods) +
                              ": the samples span " + std::to_string(periods) +
                              " whole periods of f0 = " + brief_text(f0, 10) + " Hz");
        }
        periods = *request.periods;
    }
    result.periods = periods;
    const double length = static_cast<double>(periods) / f0;

    Coefficients coefficients;
    std::vector<std::size_t> harmonics;
    bool with_dc = false;
    const double steps = length / step;
    const double whole_steps = std::round(steps);
    if (result.uniform && std::fabs(steps - whole_steps) <= kWholeStepsTolerance &&
        whole_steps <= static_cast<double>(n)) {
        result.method = FitMethod::sample_grid;
        const std::size_t size = static_cast<std::size_t>(whole_steps);
        const std::size_t begin = n - size;
        const double* window = uniform.values + begin;
        const double window_begin = time[first + begin];
        result.harmonics_available = (size - 1) / 2 / periods;
        const std::size_t wanted =
            harmonics_wanted(request, result.harmonics_available, result.harmonics_available);
        // The rows and the residual from the transform's own output, with no copy of it.
        use_real_spectrum(
            size, [&](double* input) { std::copy(window, window + size, input); },
            [&](const std::complex<double>* spectrum, std::size_t bins) {
                coefficients = from_spectrum(spectrum, size, periods, wanted, f0, window_begin);
                harmonics =
                    chosen_harmonics(coefficients, request, result.harmonics_available, &with_dc);
                result.residual_rms =
                    residual_from_spectrum(spectrum, bins, size, periods, harmonics, with_dc);
            });
        result.window_begin = window_begin;
        result.window_end = window_begin + length;
        result.samples = size;
        result.rows = rows_of(coefficients, harmonics, with_dc, f0);
    } else {
        const double end = result.uniform ? time[last] + 0.5 * step : time[last];
        const double begin = end - length;
        const std::size_t first_in = static_cast<std::size_t>(
            std::lower_bound(time.begin() + static_cast<std::ptrdiff_t>(first),
                             time.begin() + static_cast<std::ptrdiff_t>(last) + 1, begin) -
            time.begin());
        result.window_begin = begin;
        result.window_end = end;
        result.samples = last - first_in + 1;
        // A single period off the sample grid is taken as it is too, not through a spline.
        if (gapped || (result.uniform && periods < 2)) {
            result.method = FitMethod::least_squares;
            // Below the Nyquist frequency, and no more than the window's samples determine.
            result.harmonics_available =
                std::min(static_cast<std::size_t>(std::floor((1.0 - 1e-9) * 0.5 / step / f0)),
                         (result.samples - 1) / 2);
            const std::size_t wanted =
                harmonics_wanted(request, result.harmonics_available, kLeastSquaresEnergyHarmonics);
            LeastSquaresSeries series =
                least_squares_series(time, value, first_in, last, f0, wanted);
            if (!series.solved) {
                throw run_failure("the samples present in the window (" +
                                  std::to_string(result.samples) +
                                  ") do not determine the harmonics of f0 = " + brief_text(f0, 10) +
                                  " Hz" + (gapped ? " across its gaps" : ""));
            }
            coefficients = {series.dc, std::move(series.amplitude), std::move(series.phase)};
        } else if (result.uniform && periods >= 2) {
            result.method = FitMethod::hann_window;
            // Harmonics whose Hann line stays clear of the Nyquist frequency.
            const double highest = (0.5 / step - 2.0 / length) / f0;
            result.harmonics_available = highest >= 1.0 ? static_cast<std::size_t>(highest) : 0;
            const std::size_t wanted =
                harmonics_wanted(request, result.harmonics_available, kHannEnergyHarmonics);
            const HannSums sums = hann_sums(uniform, begin, length, f0, 0, wanted);
            coefficients = from_hann_sums(sums, wanted);
        } else {
            result.method = FitMethod::resampled;
            const double points_per_period =
                std::ceil(static_cast<double>(result.samples) / static_cast<double>(periods));
            std::size_t per_period =
                std::max(kLeastPointsPerPeriod, static_cast<std::size_t>(points_per_period));
            per_period += per_period % 2;
            per_period = std::min(
                per_period,
                std::max<std::size_t>(kLeastPointsPerPeriod, kMostResampledPoints / periods));
            const std::size_t size = per_period * periods;
            if (!spline) spline.emplace(time, value, first, last);
            result.harmonics_available = (size - 1) / 2 / periods;
            const std::size_t wanted =
                harmonics_wanted(request, result.harmonics_available, result.harmonics_available);
            // The spline sampled straight into the transform's input.
            use_real_spectrum(
                size,
                [&](double* input) {
                    spline->sample_into(input, begin, length / static_cast<double>(size), size);
                },
                [&](const std::complex<double>* spectrum, std::size_t) {
                    coefficients = from_spectrum(spectrum, size, periods, wanted, f0, begin);
                });
        }
        harmonics = chosen_harmonics(coefficients, request, result.harmonics_available, &with_dc);
        result.rows = rows_of(coefficients, harmonics, with_dc, f0);
        result.residual_rms = residual_rms(result.rows, f0, time, value, first_in, last);
    }
    if (result.harmonics_available == 0) {
        throw run_failure("no harmonic of f0 = " + brief_text(f0, 10) +
                          " Hz lies below the Nyquist frequency of the samples");
    }
    for (const SeriesRow& row : result.rows) {
        if (!std::isfinite(row.frequency) || !std::isfinite(row.amplitude) ||
            !std::isfinite(row.phase)) {
            throw run_failure("the samples' values are too large for the sums of a fit");
        }
    }
    for (std::size_t i = first; i <= last; ++i) {
        if (time[i] >= result.window_begin - 0.5 * step)
            result.peak = std::max(result.peak, std::fabs(value[i]));
    }
    return result;
}

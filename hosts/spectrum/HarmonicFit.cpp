#include "hosts/spectrum/HarmonicFit.h"

#include "hosts/mdxfiles/SeriesRow.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/AliasingFinding.h"
#include "hosts/spectrum/ChunkedWork.h"
#include "hosts/spectrum/FitError.h"
#include "hosts/spectrum/FundamentalEstimate.h"
#include "hosts/spectrum/HannSums.h"
#include "hosts/spectrum/RealSpectrum.h"
#include "hosts/spectrum/Resampling.h"
#include "hosts/spectrum/SampleLeastSquares.h"
#include "hosts/spectrum/SeriesFigures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <numbers>
#include <numeric>
#include <optional>

using mdxfiles::SeriesRow;
using mdxfiles::wrapped_phase;
using program_kit::brief_text;
using waveform::kWaveformMinimumSamples;
using waveform::Waveform;

namespace spectrum {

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
// Least squares cost a column per harmonic and sample: --energy chooses among this many.
constexpr std::size_t kLeastSquaresEnergyHarmonics = 200;
// Records of fewer periods than this do not give the spectrum's estimate of f0 its refinement.
constexpr double kRefinedPeriods = 4.0;
// Samples of one thread's share of the passes over the record's times and values.
constexpr std::size_t kGridChunk = 65536;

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

// The Hann-windowed amplitudes at the harmonics the aliasing finding looks at, from the
// FFT of a window of whole periods (harmonic h at bin periods*h): the window
// (1 - cos(2 pi n / size)) / 2 multiplies the spectrum by X_k / 2 - (X_k-1 + X_k+1) / 4, and
// its weights add up to size / 2.
FitResult::HannBand hann_band_of(const std::complex<double>* spectrum, std::size_t size,
                                 std::size_t periods, std::size_t available)
{
    FitResult::HannBand band;
    if (available < 2) return band;
    band.first = aliasing_band_first(available);
    const double weight = 0.5 * static_cast<double>(size);
    for (std::size_t h = band.first; h <= available; ++h) {
        const std::size_t k = periods * h;
        const std::complex<double> windowed =
            0.5 * spectrum[k] - 0.25 * (spectrum[k - 1] + spectrum[k + 1]);
        band.amplitudes.push_back(2.0 * std::abs(windowed) / weight);
    }
    return band;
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

std::size_t harmonics_wanted(const FitRequest& request, std::size_t available, std::size_t cap)
{
    if (request.harmonics) {
        if (*request.harmonics > available) {
            FitFigures figures;
            figures.asked = *request.harmonics;
            figures.held = available;
            throw FitError(
                FitProblem::more_harmonics_than_nyquist_allows, figures,
                "only " + std::to_string(available) +
                    " harmonics of f0 lie below the Nyquist frequency of the samples, not " +
                    std::to_string(*request.harmonics));
        }
        return *request.harmonics;
    }
    if (request.energy) return std::min(available, cap);
    return std::min(kDefaultHarmonics, available);
}

// The samples a fit works on: first..last of the waveform, within request.from and .to.
struct SampleRange {
    std::size_t first = 0, last = 0;
    std::size_t count() const { return last - first + 1; }
};

SampleRange samples_in_range(const std::vector<double>& time, const FitRequest& request)
{
    SampleRange range{0, time.size() - 1};
    if (request.from)
        range.first = static_cast<std::size_t>(
            std::lower_bound(time.begin(), time.end(), *request.from) - time.begin());
    if (request.to) {
        const auto end = std::upper_bound(time.begin(), time.end(), *request.to);
        if (end == time.begin()) {
            FitFigures figures;
            figures.time = *request.to;
            throw FitError(FitProblem::nothing_up_to_end, figures,
                           "no samples up to " + brief_text(*request.to, 10) + " s");
        }
        range.last = static_cast<std::size_t>(end - time.begin()) - 1;
    }
    if (range.first > range.last || range.last - range.first + 1 < kWaveformMinimumSamples) {
        FitFigures figures;
        figures.count = kWaveformMinimumSamples;
        throw FitError(
            FitProblem::too_few_samples, figures,
            "fewer than " + std::to_string(kWaveformMinimumSamples) + " samples in the range");
    }
    return range;
}

// The mean step of the range's samples, refused where it is no step a fit can work with.
double mean_step(const std::vector<double>& time, const SampleRange& range)
{
    const double step =
        (time[range.last] - time[range.first]) / static_cast<double>(range.count() - 1);
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(1.0 / step)) {
        throw FitError(FitProblem::no_time_span, {},
                       "the sample times span no range a fit can work in");
    }
    return step;
}

// True when every sample lies within kUniformTolerance of a step of its place on the grid:
// a chunk of the samples on each thread, and none looked at once one is off it.
bool on_uniform_grid(const std::vector<double>& time, const SampleRange& range, double step)
{
    const double tolerance = kUniformTolerance * step;
    std::atomic<bool> off{false};
    chunked<char>(range.count(), kGridChunk, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = range.first + from; i < range.first + to && !off.load(); ++i) {
            const double grid = time[range.first] + static_cast<double>(i - range.first) * step;
            if (!(std::fabs(time[i] - grid) <= tolerance)) off = true;
        }
        return char{0};
    });
    return !off;
}

// Samples at one rate with gaps in their time stamps (SampleGaps.h).
bool has_gaps(const FitResult& result)
{
    return !result.steps.gaps.empty();
}

// The step the fit takes the range's samples at: their mean step, or the step of samples at
// one rate with gaps (the gaps found where the samples are not uniform); the record's span
// and count for the estimate's standard error.
double record_step(FitResult& result, const std::vector<double>& time, const SampleRange& range)
{
    const double mean = mean_step(time, range);
    result.uniform = on_uniform_grid(time, range, mean);
    if (!result.uniform) result.steps = sample_steps(time, range.first, range.last);
    const double step = has_gaps(result) ? result.steps.step : mean;
    result.record_samples = range.count();
    result.record_span = time[range.last] - time[range.first] + (result.uniform ? step : 0.0);
    return step;
}

// Uniform samples of the range for the estimate: the samples themselves, their longest run
// without a gap (run), or a spline through them (solved once, for the estimate and the
// window), whose points on the estimate's grid (samples, with no values) the estimate
// writes into the transform's own input (estimate_fundamental_of). They are needed for the
// estimate only, so no spline is solved for them when f0 is given.
struct UniformRange {
    UniformSamples samples;
    SampleRange run;
    std::optional<CubicSpline> spline;
    std::optional<TransformPlanning>
        planning;  // of the grid's transform, while the spline is solved
};

void make_uniform(UniformRange& uniform, const Waveform& wave, const SampleRange& range,
                  double step, const FitResult& result, bool for_estimate)
{
    uniform.run = range;
    if (has_gaps(result)) {
        const auto [run_first, run_last] = longest_run(wave.time, range.first, range.last, step);
        uniform.run = {run_first, run_last};
    }
    const SampleRange& run = uniform.run;
    uniform.samples =
        UniformSamples{wave.value.data() + run.first, run.count(), wave.time[run.first], step};
    if (result.uniform || has_gaps(result) || !for_estimate) return;
    // The grid's length is ours to choose: one the transform plans and runs quickly.
    const std::size_t grid = transform_length_at_least(range.count());
    const double grid_step =
        (wave.time[range.last] - wave.time[range.first]) / static_cast<double>(grid - 1);
    uniform.planning.emplace(grid);
    uniform.spline.emplace(wave.time, wave.value, range.first, range.last);
    uniform.samples = {nullptr, grid, wave.time[range.first], grid_step};
}

// The estimate's grid goes once f0 is found; the spline itself stays for the window.
void release_estimate_grid(UniformRange& uniform, bool on_grid)
{
    if (on_grid) return;
    uniform.samples = {};
}

// The f0 of the range's samples as least squares find it, from the spectrum's estimate
// coarse: within two of the spectrum's bins of it for a record with gaps (whose spectrum is
// that of its longest run); for a short record, whose spectrum puts its estimate at two bins
// at least (above a half period's frequency), from a tenth of a period up. Refused for a
// record of less than a period of it.
double least_squares_estimate(const FitResult& result, const Waveform& wave,
                              const SampleRange& range, const SampleRange& run, double coarse,
                              double step)
{
    const bool gapped = has_gaps(result);
    const double nyquist = 0.5 / step;
    const double span = wave.time[range.last] - wave.time[range.first] + step;
    const double estimate_span =
        gapped ? wave.time[run.last] - wave.time[run.first] + step : result.record_span;
    const double low =
        gapped ? std::max(0.1 / estimate_span, coarse - 2.0 / estimate_span) : 0.1 / span;
    const double high = std::min(
        gapped ? coarse + 2.0 / estimate_span : coarse * kRefinedPeriods / 2.0, 0.9 * nyquist);
    const std::size_t harmonics = static_cast<std::size_t>(std::clamp(
        std::floor((1.0 - 1e-9) * nyquist / high), 1.0, static_cast<double>(kDefaultHarmonics)));
    const double f0 =
        least_squares_f0(wave.time, wave.value, range.first, range.last, low, high, 1, harmonics);
    if (f0 * span < 1.0) {
        FitFigures figures;
        figures.periods = f0 * span;
        figures.frequency = f0;
        throw FitError(FitProblem::under_one_period_of_estimate, figures,
                       "the record spans " + brief_text(f0 * span, 3) +
                           " periods of the f0 that fits it best, " + brief_text(f0, 6) +
                           " Hz: less than one period does not determine f0");
    }
    return f0;
}

// f0 as given, or estimated from the uniform samples (for a short record or one with gaps
// then by least squares on the samples present); refused at or above the Nyquist frequency.
void find_f0(FitResult& result, const FitRequest& request, const Waveform& wave,
             const SampleRange& range, const UniformRange& uniform, double step)
{
    double f0 = 0.0;
    if (request.f0) {
        f0 = *request.f0;
    } else {
        const UniformSamples& grid = uniform.samples;
        const FundamentalEstimate estimate =
            grid.values != nullptr
                ? estimate_fundamental(grid)
                : estimate_fundamental_of(grid.count, grid.start, grid.step, [&](double* points) {
                      uniform.spline->sample_into(points, grid.start, grid.step, grid.count);
                  });
        f0 = estimate.frequency;
        result.f0_estimated = true;
        result.f0_refined = estimate.refined;
        if (has_gaps(result) || !estimate.refined) {
            f0 = least_squares_estimate(result, wave, range, uniform.run, f0, step);
            result.f0_refined = true;
        }
    }
    if (!(f0 < 0.5 / step)) {
        FitFigures figures;
        figures.frequency = f0;
        figures.nyquist = 0.5 / step;
        throw FitError(FitProblem::f0_above_nyquist, figures,
                       "f0 " + brief_text(f0, 10) + " Hz is not below the Nyquist frequency " +
                           brief_text(0.5 / step, 10) + " Hz of the samples");
    }
    result.f0 = f0;
}

// The window's whole periods: every whole period the samples span, or request.periods.
std::size_t window_periods(const FitRequest& request, double duration, double f0)
{
    // Within the estimate's accuracy of a whole number of periods counts as whole.
    const double whole = std::floor(duration * f0 * (1.0 + 1e-9));
    if (whole < 1.0) {
        FitFigures figures;
        figures.periods = duration * f0;
        figures.frequency = f0;
        throw FitError(FitProblem::under_one_period, figures,
                       "the samples span " + brief_text(duration * f0, 10) + " periods of f0 = " +
                           brief_text(f0, 10) + " Hz; a fit needs one at least");
    }
    const std::size_t periods = static_cast<std::size_t>(whole);
    if (!request.periods) return periods;
    if (*request.periods > periods) {
        FitFigures figures;
        figures.asked = *request.periods;
        figures.held = periods;
        figures.frequency = f0;
        throw FitError(FitProblem::more_periods_than_recorded, figures,
                       "a window of " + std::to_string(*request.periods) +
                           " periods, where the samples span " + std::to_string(periods) +
                           " whole periods of f0 = " + brief_text(f0, 10) + " Hz");
    }
    return *request.periods;
}

// The window of whole periods lies on the sample grid: its FFT, the rows and the residual
// from the transform's own output, with no copy of it.
void fit_on_sample_grid(FitResult& result, const FitRequest& request, const Waveform& wave,
                        const SampleRange& range, const UniformSamples& uniform, double length,
                        std::size_t size)
{
    const std::size_t periods = result.periods;
    const double f0 = result.f0;
    result.method = FitMethod::sample_grid;
    const std::size_t begin = range.count() - size;
    const double* window = uniform.values + begin;
    const double window_begin = wave.time[range.first + begin];
    result.harmonics_available = (size - 1) / 2 / periods;
    const std::size_t wanted =
        harmonics_wanted(request, result.harmonics_available, result.harmonics_available);
    Coefficients coefficients;
    std::vector<std::size_t> harmonics;
    bool with_dc = false;
    use_real_spectrum_of(window, size, [&](const std::complex<double>* spectrum, std::size_t bins) {
        coefficients = from_spectrum(spectrum, size, periods, wanted, f0, window_begin);
        harmonics = chosen_harmonics(coefficients, request, result.harmonics_available, &with_dc);
        result.residual_rms =
            residual_from_spectrum(spectrum, bins, size, periods, harmonics, with_dc);
        result.hann_band = hann_band_of(spectrum, size, periods, result.harmonics_available);
    });
    result.window_begin = window_begin;
    result.window_end = window_begin + length;
    result.samples = size;
    result.rows = rows_of(coefficients, harmonics, with_dc, f0);
}

// Uniform samples over 2 periods or more off the sample grid: Hann-windowed sums at the
// harmonics.
Coefficients hann_window_coefficients(FitResult& result, const FitRequest& request,
                                      const UniformSamples& uniform, double step, double begin,
                                      double length)
{
    const double f0 = result.f0;
    result.method = FitMethod::hann_window;
    // Harmonics whose Hann line stays clear of the Nyquist frequency.
    const double highest = (0.5 / step - 2.0 / length) / f0;
    result.harmonics_available = highest >= 1.0 ? static_cast<std::size_t>(highest) : 0;
    const std::size_t wanted =
        harmonics_wanted(request, result.harmonics_available, kHannEnergyHarmonics);
    const HannSums sums = hann_sums(uniform, begin, length, f0, 0, wanted);
    return from_hann_sums(sums, wanted);
}

// Samples with gaps, or a single period of uniform samples off the sample grid: least
// squares on the window's samples first_in..last as they are, nothing drawn between them.
Coefficients least_squares_coefficients(FitResult& result, const FitRequest& request,
                                        const Waveform& wave, std::size_t first_in,
                                        std::size_t last, double step)
{
    const double f0 = result.f0;
    result.method = FitMethod::least_squares;
    // Below the Nyquist frequency, and no more than the window's samples determine.
    result.harmonics_available =
        std::min(static_cast<std::size_t>(std::floor((1.0 - 1e-9) * 0.5 / step / f0)),
                 (result.samples - 1) / 2);
    const std::size_t wanted =
        harmonics_wanted(request, result.harmonics_available, kLeastSquaresEnergyHarmonics);
    LeastSquaresSeries series =
        least_squares_series(wave.time, wave.value, first_in, last, f0, wanted);
    if (!series.solved) {
        FitFigures figures;
        figures.count = result.samples;
        figures.frequency = f0;
        throw FitError(FitProblem::harmonics_undetermined, figures,
                       "the samples present in the window (" + std::to_string(result.samples) +
                           ") do not determine the harmonics of f0 = " + brief_text(f0, 10) +
                           " Hz" + (has_gaps(result) ? " across its gaps" : ""));
    }
    return {series.dc, std::move(series.amplitude), std::move(series.phase)};
}

// Any other window: the spline sampled straight into the transform's input, enough points
// a period for the samples the window holds.
Coefficients resampled_coefficients(FitResult& result, const FitRequest& request,
                                    UniformRange& uniform, const Waveform& wave,
                                    const SampleRange& range, double begin, double length)
{
    const std::size_t periods = result.periods;
    const double f0 = result.f0;
    result.method = FitMethod::resampled;
    const double points_per_period =
        std::ceil(static_cast<double>(result.samples) / static_cast<double>(periods));
    std::size_t per_period =
        std::max(kLeastPointsPerPeriod, static_cast<std::size_t>(points_per_period));
    per_period = transform_length_at_least(per_period);
    const std::size_t most =
        std::max<std::size_t>(kLeastPointsPerPeriod, kMostResampledPoints / periods);
    if (per_period > most) per_period = transform_length_at_most(most);
    const std::size_t size = per_period * periods;
    if (!uniform.spline) uniform.spline.emplace(wave.time, wave.value, range.first, range.last);
    const CubicSpline& spline = *uniform.spline;
    result.harmonics_available = (size - 1) / 2 / periods;
    const std::size_t wanted =
        harmonics_wanted(request, result.harmonics_available, result.harmonics_available);
    Coefficients coefficients;
    use_real_spectrum(
        size,
        [&](double* input) {
            spline.sample_into(input, begin, length / static_cast<double>(size), size);
        },
        [&](const std::complex<double>* spectrum, std::size_t) {
            coefficients = from_spectrum(spectrum, size, periods, wanted, f0, begin);
        });
    return coefficients;
}

// The window off the sample grid: whole periods that end half a step after the last sample
// (uniform samples) or at it; the rows from least squares, the Hann sums or the resampled
// FFT, their residual against the window's samples.
void fit_off_sample_grid(FitResult& result, const FitRequest& request, const Waveform& wave,
                         const SampleRange& range, UniformRange& uniform, double step,
                         double length)
{
    const std::vector<double>& time = wave.time;
    const double end = result.uniform ? time[range.last] + 0.5 * step : time[range.last];
    const double begin = end - length;
    const std::size_t first_in = static_cast<std::size_t>(
        std::lower_bound(time.begin() + static_cast<std::ptrdiff_t>(range.first),
                         time.begin() + static_cast<std::ptrdiff_t>(range.last) + 1, begin) -
        time.begin());
    result.window_begin = begin;
    result.window_end = end;
    result.samples = range.last - first_in + 1;
    // A single period off the sample grid is taken as it is too, not through a spline.
    const Coefficients coefficients =
        has_gaps(result) || (result.uniform && result.periods < 2)
            ? least_squares_coefficients(result, request, wave, first_in, range.last, step)
        : result.uniform
            ? hann_window_coefficients(result, request, uniform.samples, step, begin, length)
            : resampled_coefficients(result, request, uniform, wave, range, begin, length);
    bool with_dc = false;
    const std::vector<std::size_t> harmonics =
        chosen_harmonics(coefficients, request, result.harmonics_available, &with_dc);
    result.rows = rows_of(coefficients, harmonics, with_dc, result.f0);
    result.residual_rms =
        residual_rms(result.rows, result.f0, time, wave.value, first_in, range.last);
}

// A fit needs at least the fundamental below the Nyquist frequency, and finite rows.
void refuse_empty_or_overflowing(const FitResult& result)
{
    if (result.harmonics_available == 0) {
        FitFigures figures;
        figures.frequency = result.f0;
        throw FitError(FitProblem::no_harmonic_below_nyquist, figures,
                       "no harmonic of f0 = " + brief_text(result.f0, 10) +
                           " Hz lies below the Nyquist frequency of the samples");
    }
    for (const SeriesRow& row : result.rows) {
        if (!std::isfinite(row.frequency) || !std::isfinite(row.amplitude) ||
            !std::isfinite(row.phase)) {
            throw FitError(FitProblem::values_too_large, {},
                           "the samples' values are too large for the sums of a fit");
        }
    }
}

// The largest |sample| of the range from half a step before the window on.
// The times increase, so those samples are the range's last ones; a chunk of them on each
// thread (the largest of the chunks' largest is the same in any order).
double window_peak(const Waveform& wave, const SampleRange& range, double window_begin, double step)
{
    const double from_time = window_begin - 0.5 * step;
    const auto range_begin = wave.time.begin() + static_cast<std::ptrdiff_t>(range.first);
    const auto range_end = wave.time.begin() + static_cast<std::ptrdiff_t>(range.last) + 1;
    const std::size_t first = static_cast<std::size_t>(
        std::partition_point(range_begin, range_end,
                             [&](double time) { return !(time >= from_time); }) -
        wave.time.begin());
    const double* value = wave.value.data();
    const std::vector<double> peaks =
        chunked<double>(range.last + 1 - first, kGridChunk, [&](std::size_t from, std::size_t to) {
            double peak = 0.0;
            for (std::size_t i = first + from; i < first + to; ++i)
                peak = std::max(peak, std::fabs(value[i]));
            return peak;
        });
    double peak = 0.0;
    for (const double part : peaks) peak = std::max(peak, part);
    return peak;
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
    const SampleRange range = samples_in_range(wave.time, request);
    FitResult result;
    const double step = record_step(result, wave.time, range);
    UniformRange uniform;
    make_uniform(uniform, wave, range, step, result, !request.f0);
    find_f0(result, request, wave, range, uniform, step);
    release_estimate_grid(uniform, result.uniform || has_gaps(result));

    // The window: whole periods at the end of the record.
    const double duration = result.uniform ? static_cast<double>(range.count()) * step
                                           : wave.time[range.last] - wave.time[range.first];
    result.periods = window_periods(request, duration, result.f0);
    const double length = static_cast<double>(result.periods) / result.f0;
    const double steps = length / step;
    const double whole_steps = std::round(steps);
    if (result.uniform && std::fabs(steps - whole_steps) <= kWholeStepsTolerance &&
        whole_steps <= static_cast<double>(range.count())) {
        fit_on_sample_grid(result, request, wave, range, uniform.samples, length,
                           static_cast<std::size_t>(whole_steps));
    } else {
        fit_off_sample_grid(result, request, wave, range, uniform, step, length);
    }
    refuse_empty_or_overflowing(result);
    result.peak = window_peak(wave, range, result.window_begin, step);
    return result;
}

}  // namespace spectrum

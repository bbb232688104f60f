#include "hosts/spectrum/SampleLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace spectrum {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The search for f0 reads at most about this many samples (every stride-th beyond).
constexpr double kSearchCost = 5e7;
constexpr double kScanSpacing = 0.1;  // of 1 / the samples' span
constexpr double kMostScanPoints = 4096;
constexpr int kParabolaSteps = 24;

// Solves the symmetric positive definite system a x = b (size n, a row by row) in place by
// Cholesky's method; false when a is not positive definite (columns that the samples do not
// tell apart).
bool solve_cholesky(std::vector<double>& a, std::vector<double>& b, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j) {
        double diagonal = a[j * n + j];
        for (std::size_t k = 0; k < j; ++k) diagonal -= a[j * n + k] * a[j * n + k];
        if (!(diagonal > 1e-13 * a[j * n + j]) || !(diagonal > 0.0)) return false;
        const double root = std::sqrt(diagonal);
        a[j * n + j] = root;
        for (std::size_t i = j + 1; i < n; ++i) {
            double sum = a[i * n + j];
            for (std::size_t k = 0; k < j; ++k) sum -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = sum / root;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        double sum = b[i];
        for (std::size_t k = 0; k < i; ++k) sum -= a[i * n + k] * b[k];
        b[i] = sum / a[i * n + i];
    }
    for (std::size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (std::size_t k = i + 1; k < n; ++k) sum -= a[k * n + i] * b[k];
        b[i] = sum / a[i * n + i];
    }
    return true;
}

// The columns of one sample: 1, then cos and sin of h 2 pi f0 t for h = 1..H.
void sample_columns(double t, double f0, std::size_t harmonics, std::vector<double>& columns)
{
    const double cycles = f0 * t;
    const std::complex<double> turn = std::polar(1.0, kTwoPi * (cycles - std::floor(cycles)));
    std::complex<double> phasor = 1.0;
    columns[0] = 1.0;
    for (std::size_t h = 1; h <= harmonics; ++h) {
        // Set afresh every 16 harmonics, so that the rotation's rounding does not pile up.
        phasor = h % 16 == 0 ? std::pow(turn, static_cast<double>(h)) : phasor * turn;
        columns[2 * h - 1] = phasor.real();
        columns[2 * h] = phasor.imag();
    }
}

}  // namespace

LeastSquaresSeries least_squares_series(const std::vector<double>& time,
                                        const std::vector<double>& value, std::size_t first,
                                        std::size_t last, double f0, std::size_t harmonics,
                                        std::size_t stride)
{
    LeastSquaresSeries series;
    const std::size_t size = 2 * harmonics + 1;
    std::vector<double> normal(size * size, 0.0), right(size, 0.0), columns(size);
    std::size_t samples = 0;
    for (std::size_t i = first; i <= last; i += stride) {
        sample_columns(time[i], f0, harmonics, columns);
        for (std::size_t r = 0; r < size; ++r) {
            right[r] += columns[r] * value[i];
            for (std::size_t c = 0; c <= r; ++c) normal[r * size + c] += columns[r] * columns[c];
        }
        ++samples;
    }
    for (std::size_t r = 0; r < size; ++r) {
        for (std::size_t c = r + 1; c < size; ++c) normal[r * size + c] = normal[c * size + r];
    }
    if (samples < size || !solve_cholesky(normal, right, size)) return series;
    series.solved = true;
    series.dc = right[0];
    series.amplitude.assign(harmonics + 1, 0.0);
    series.phase.assign(harmonics + 1, 0.0);
    for (std::size_t h = 1; h <= harmonics; ++h) {
        // a cos + b sin = A sin(theta + phase): A sin(phase) = a, A cos(phase) = b.
        const double a = right[2 * h - 1], b = right[2 * h];
        series.amplitude[h] = std::hypot(a, b);
        series.phase[h] = std::atan2(a, b);
    }
    double square = 0.0;
    for (std::size_t i = first; i <= last; i += stride) {
        sample_columns(time[i], f0, harmonics, columns);
        double fitted = 0.0;
        for (std::size_t r = 0; r < size; ++r) fitted += right[r] * columns[r];
        square += (value[i] - fitted) * (value[i] - fitted);
    }
    series.residual_rms = std::sqrt(square / static_cast<double>(samples));
    return series;
}

double least_squares_f0(const std::vector<double>& time, const std::vector<double>& value,
                        std::size_t first, std::size_t last, double low, double high,
                        std::size_t scan_harmonics, std::size_t harmonics)
{
    const double columns = 2.0 * static_cast<double>(harmonics) + 1.0;
    const std::size_t stride =
        std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(last - first + 1) *
                                                          columns * columns / kSearchCost));
    std::size_t taken = scan_harmonics;
    const auto residual = [&](double f0) {
        const LeastSquaresSeries series =
            least_squares_series(time, value, first, last, f0, taken, stride);
        return series.solved ? series.residual_rms : HUGE_VAL;
    };
    const double span = time[last] - time[first];
    const int points = static_cast<int>(
        std::clamp(std::ceil((high - low) * span / kScanSpacing), 8.0, kMostScanPoints));
    const double spacing = (high - low) / points;
    double best = low, best_residual = HUGE_VAL;
    for (int k = 0; k <= points; ++k) {
        const double f0 = low + k * spacing;
        const double r = residual(f0);
        if (r < best_residual) {
            best_residual = r;
            best = f0;
        }
    }
    // The sum of squares is a parabola in f0 near its minimum: its vertex through three
    // points about the best, again with a closer spacing, until the step is at the rounding.
    taken = harmonics;
    double h = spacing;
    double centre = best;
    for (int step = 0; step < kParabolaSteps && h > 1e-13 * centre; ++step) {
        const double a = centre - h, c = centre + h;
        const double ra = residual(a), rb = residual(centre), rc = residual(c);
        const double sa = ra * ra, sb = rb * rb, sc = rc * rc;
        const double curvature = sa - 2.0 * sb + sc;
        if (!(curvature > 0.0)) {
            centre = sa < sb && sa <= sc ? a : sc < sb ? c : centre;
            h *= 0.5;
            continue;
        }
        const double offset = std::clamp(0.5 * h * (sa - sc) / curvature, -h, h);
        centre = std::clamp(centre + offset, low, high);
        h = std::max(2.0 * std::fabs(offset), 1e-3 * h);
    }
    return centre;
}

std::pair<std::size_t, std::size_t> longest_run(const std::vector<double>& time, std::size_t first,
                                                std::size_t last, double step)
{
    std::pair<std::size_t, std::size_t> longest{first, first};
    std::size_t begin = first;
    for (std::size_t i = first + 1; i <= last + 1; ++i) {
        if (i <= last && time[i] - time[i - 1] < 1.5 * step) continue;
        if (i - 1 - begin > longest.second - longest.first) longest = {begin, i - 1};
        begin = i;
    }
    return longest;
}

}  // namespace spectrum

#include "hosts/spectrum/Resampling.h"

#include "hosts/spectrum/ChunkedWork.h"

#include <algorithm>

namespace spectrum {

namespace {
// Grid points of one thread's share of the sampling.
constexpr std::size_t kSampledChunk = 65536;
// Rows of one block of the spline's system solved on a thread of its own; a system of
// fewer than two blocks is solved in one sweep.
constexpr std::size_t kSolveBlock = 32768;

// Row i (0 < i < n - 1) of the natural spline's tridiagonal system in the second
// derivatives m: left m[i-1] + diagonal m[i] + right m[i+1] = rhs.
struct SplineRow {
    double left, diagonal, right, rhs;
};

SplineRow spline_row(const double* t, const double* y, std::size_t i)
{
    const double left = t[i] - t[i - 1];
    const double right = t[i + 1] - t[i];
    return {left, 2.0 * (left + right), right,
            6.0 * ((y[i + 1] - y[i]) / right - (y[i] - y[i - 1]) / left)};
}

// The rows [a, b] of a block solved for three right-hand sides at once with the same
// elimination: the block's own (its neighbours' unknowns zero) into particular, and the
// responses to a unit value of the unknown just before the block (into before) and just
// after it (its ends returned; the rest follow from upper). upper holds the elimination's
// factors for the pass that puts the solution together.
struct BlockEnds {
    double particular_first = 0.0, particular_last = 0.0;
    double before_first = 0.0, before_last = 0.0;
    double after_first = 0.0, after_last = 0.0;
};

BlockEnds solve_block(const double* t, const double* y, std::size_t a, std::size_t b,
                      double* particular, double* before, double* upper)
{
    BlockEnds ends;
    double previous_upper = 0.0, previous_particular = 0.0, previous_before = 0.0;
    for (std::size_t i = a; i <= b; ++i) {
        const SplineRow row = spline_row(t, y, i);
        const double left = i == a ? 0.0 : row.left;
        const double inverse = 1.0 / (row.diagonal - left * previous_upper);
        previous_upper = upper[i] = row.right * inverse;
        previous_particular = particular[i] = (row.rhs - left * previous_particular) * inverse;
        previous_before = before[i] =
            ((i == a ? -row.left : 0.0) - left * previous_before) * inverse;
    }
    double after = -upper[b];
    ends.after_last = after;
    for (std::size_t i = b; i > a; --i) {
        particular[i - 1] -= upper[i - 1] * particular[i];
        before[i - 1] -= upper[i - 1] * before[i];
        after *= -upper[i - 1];
    }
    ends.after_first = after;
    ends.particular_first = particular[a];
    ends.particular_last = particular[b];
    ends.before_first = before[a];
    ends.before_last = before[b];
    return ends;
}
}  // namespace

CubicSpline::CubicSpline(const std::vector<double>& time, const std::vector<double>& value,
                         std::size_t first, std::size_t last)
    : t_(time.data() + first),
      y_(value.data() + first),
      n_(last - first + 1),
      second_(new double[n_])
{
    const double* t = t_;
    const double* y = y_;
    double* second = second_.get();
    second[0] = 0.0;
    second[n_ - 1] = 0.0;
    if (n_ <= 2) return;
    // The elimination's factors, and the blocks' responses to their neighbours: arrays of
    // no zeros first, whose pages the threads that solve the blocks fault in.
    std::unique_ptr<double[]> upper(new double[n_]);
    const std::size_t rows = n_ - 2;
    if (rows < 2 * kSolveBlock) {
        // The Thomas algorithm (zero at both ends). Each interval's slope is divided out
        // once and each row's pivot inverted once: the sweep waits on one division a row.
        upper[0] = 0.0;
        double left = t[1] - t[0];
        double left_slope = (y[1] - y[0]) / left;
        for (std::size_t i = 1; i + 1 < n_; ++i) {
            const double right = t[i + 1] - t[i];
            const double right_slope = (y[i + 1] - y[i]) / right;
            const double inverse = 1.0 / (2.0 * (left + right) - left * upper[i - 1]);
            upper[i] = right * inverse;
            second[i] = (6.0 * (right_slope - left_slope) - left * second[i - 1]) * inverse;
            left = right;
            left_slope = right_slope;
        }
        for (std::size_t i = n_ - 2; i > 0; --i) second[i] -= upper[i] * second[i + 1];
        return;
    }
    // Long records: the rows split into blocks of kSolveBlock - 1 rows with a separating
    // row after each; the blocks solved on several threads (each for its own right-hand
    // side and its response to the separators either side), then the small tridiagonal
    // system of the separators, then each block put together. The blocks are the same
    // whatever the number of threads, so the result is too.
    std::unique_ptr<double[]> before(new double[n_]);
    const std::size_t blocks = (rows + kSolveBlock - 1) / kSolveBlock;
    // Block k holds rows [1 + k*kSolveBlock, (k+1)*kSolveBlock - 1], the last up to n - 2; the
    // separator after it is row (k+1)*kSolveBlock (none after the last block).
    auto block_first = [](std::size_t k) { return 1 + k * kSolveBlock; };
    auto block_last = [&](std::size_t k) {
        return k + 1 == blocks ? n_ - 2 : (k + 1) * kSolveBlock - 1;
    };
    const std::vector<BlockEnds> ends =
        chunked<BlockEnds>(blocks, 1, [&](std::size_t k, std::size_t) {
            return solve_block(t, y, block_first(k), block_last(k), second, before.get(),
                               upper.get());
        });
    // The separators' system: the rows next to a separator written through their blocks'
    // responses, separator[k] after block k.
    const std::size_t separators = blocks - 1;
    std::vector<double> factor(separators), solution(separators);
    double previous_factor = 0.0, previous_solution = 0.0;
    for (std::size_t k = 0; k < separators; ++k) {
        const std::size_t s = (k + 1) * kSolveBlock;
        const SplineRow row = spline_row(t, y, s);
        const BlockEnds& left = ends[k];
        const BlockEnds& right = ends[k + 1];
        const double lower = row.left * left.before_last;
        const double diagonal =
            row.diagonal + row.left * left.after_last + row.right * right.before_first;
        const double upper_part = row.right * right.after_first;
        const double rhs =
            row.rhs - row.left * left.particular_last - row.right * right.particular_first;
        const double inverse = 1.0 / (diagonal - lower * previous_factor);
        previous_factor = factor[k] = upper_part * inverse;
        previous_solution = solution[k] = (rhs - lower * previous_solution) * inverse;
    }
    for (std::size_t k = separators; k-- > 1;) solution[k - 1] -= factor[k - 1] * solution[k];
    chunked<char>(blocks, 1, [&](std::size_t k, std::size_t) {
        const double at_before = k == 0 ? 0.0 : solution[k - 1];
        const double at_after = k == separators ? 0.0 : solution[k];
        const std::size_t a = block_first(k), b = block_last(k);
        double after = -upper[b];
        for (std::size_t i = b + 1; i-- > a;) {
            second[i] += at_before * before[i] + at_after * after;
            if (i > a) after *= -upper[i - 1];
        }
        if (k < separators) second[b + 1] = solution[k];
        return char{0};
    });
}

void CubicSpline::sample_into(double* points, double start, double step, std::size_t count) const
{
    const double* t = t_;
    const double* y = y_;
    const std::size_t n = n_;
    const double* second = second_.get();
    chunked<char>(count, kSampledChunk, [&](std::size_t from, std::size_t to) {
        // The interval of the chunk's first point, then onwards with the grid.
        const double first_at = start + static_cast<double>(from) * step;
        std::size_t segment = static_cast<std::size_t>(std::upper_bound(t, t + n, first_at) - t);
        segment = segment == 0 ? 0 : std::min(segment - 1, n - 2);
        for (std::size_t k = from; k < to; ++k) {
            const double at = start + static_cast<double>(k) * step;
            if (at <= t[0]) {
                points[k] = y[0];
                continue;
            }
            if (at >= t[n - 1]) {
                points[k] = y[n - 1];
                continue;
            }
            while (segment + 2 < n && t[segment + 1] <= at) ++segment;
            const double h = t[segment + 1] - t[segment];
            const double a = (t[segment + 1] - at) / h;
            const double b = (at - t[segment]) / h;
            points[k] =
                a * y[segment] + b * y[segment + 1] +
                ((a * a * a - a) * second[segment] + (b * b * b - b) * second[segment + 1]) *
                    (h * h) / 6.0;
        }
        return char{0};
    });
}

std::vector<double> CubicSpline::sampled(double start, double step, std::size_t count) const
{
    std::vector<double> out(count);
    sample_into(out.data(), start, step, count);
    return out;
}

std::vector<double> resample_uniform(const std::vector<double>& time,
                                     const std::vector<double>& value, std::size_t first,
                                     std::size_t last, double start, double step, std::size_t count)
{
    return CubicSpline(time, value, first, last).sampled(start, step, count);
}

}  // namespace spectrum

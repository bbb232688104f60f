#include "hosts/mdxtool/Resampling.h"

#include "hosts/mdxtool/ChunkedWork.h"

#include <algorithm>

namespace {
// Grid points of one thread's share of the sampling.
constexpr std::size_t kSampledChunk = 65536;
}  // namespace

CubicSpline::CubicSpline(const std::vector<double>& time, const std::vector<double>& value,
                         std::size_t first, std::size_t last)
    : t_(time.data() + first), y_(value.data() + first), n_(last - first + 1), second_(n_, 0.0)
{
    // Second derivatives at the samples: the tridiagonal system of a natural spline,
    // solved by the Thomas algorithm (zero at both ends). Each interval's slope is divided
    // out once and each row's pivot inverted once: the sweep waits on one division a row.
    const double* t = t_;
    const double* y = y_;
    if (n_ <= 2) return;
    std::vector<double> upper(n_, 0.0);
    double left = t[1] - t[0];
    double left_slope = (y[1] - y[0]) / left;
    for (std::size_t i = 1; i + 1 < n_; ++i) {
        const double right = t[i + 1] - t[i];
        const double right_slope = (y[i + 1] - y[i]) / right;
        const double inverse = 1.0 / (2.0 * (left + right) - left * upper[i - 1]);
        upper[i] = right * inverse;
        second_[i] = (6.0 * (right_slope - left_slope) - left * second_[i - 1]) * inverse;
        left = right;
        left_slope = right_slope;
    }
    for (std::size_t i = n_ - 2; i > 0; --i) second_[i] -= upper[i] * second_[i + 1];
}

std::vector<double> CubicSpline::sampled(double start, double step, std::size_t count) const
{
    const double* t = t_;
    const double* y = y_;
    const std::size_t n = n_;
    const double* second = second_.data();
    std::vector<double> out(count);
    double* points = out.data();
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
    return out;
}

std::vector<double> resample_uniform(const std::vector<double>& time,
                                     const std::vector<double>& value, std::size_t first,
                                     std::size_t last, double start, double step, std::size_t count)
{
    return CubicSpline(time, value, first, last).sampled(start, step, count);
}

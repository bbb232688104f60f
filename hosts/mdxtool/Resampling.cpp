#include "hosts/mdxtool/Resampling.h"

std::vector<double> resample_uniform(const std::vector<double>& time,
                                     const std::vector<double>& value, std::size_t first,
                                     std::size_t last, double start, double step, std::size_t count)
{
    const std::size_t n = last - first + 1;
    const double* t = time.data() + first;
    const double* y = value.data() + first;
    // Second derivatives at the samples: the tridiagonal system of a natural spline,
    // solved by the Thomas algorithm (zero at both ends).
    std::vector<double> second(n, 0.0);
    if (n > 2) {
        std::vector<double> upper(n, 0.0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double left = t[i] - t[i - 1];
            const double right = t[i + 1] - t[i];
            const double slope_change = (y[i + 1] - y[i]) / right - (y[i] - y[i - 1]) / left;
            const double diagonal = 2.0 * (left + right) - left * upper[i - 1];
            upper[i] = right / diagonal;
            second[i] = (6.0 * slope_change - left * second[i - 1]) / diagonal;
        }
        for (std::size_t i = n - 2; i > 0; --i) second[i] -= upper[i] * second[i + 1];
    }
    std::vector<double> out(count);
    std::size_t segment = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double at = start + static_cast<double>(k) * step;
        if (at <= t[0]) {
            out[k] = y[0];
            continue;
        }
        if (at >= t[n - 1]) {
            out[k] = y[n - 1];
            continue;
        }
        while (segment + 2 < n && t[segment + 1] <= at) ++segment;
        const double h = t[segment + 1] - t[segment];
        const double a = (t[segment + 1] - at) / h;
        const double b = (at - t[segment]) / h;
        out[k] = a * y[segment] + b * y[segment + 1] +
                 ((a * a * a - a) * second[segment] + (b * b * b - b) * second[segment + 1]) *
                     (h * h) / 6.0;
    }
    return out;
}

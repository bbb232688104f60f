#include "tests/spectrum/KnownSeries.h"

#include <cmath>
#include <random>

using mdxfiles::SeriesRow;
using waveform::Waveform;

namespace {
constexpr long double kTwoPi = 6.283185307179586476925286766559L;
}

std::vector<SeriesRow> known_series(double f0, std::size_t count, double dc)
{
    std::vector<SeriesRow> rows;
    if (dc != 0.0) rows.push_back({0.0, dc, 0.0});
    for (std::size_t h = 1; h <= count; ++h) {
        const double k = static_cast<double>(h);
        const double amplitude =
            h == 1 ? 10.0 : 10.0 * (0.01 + 0.5 / k) * (1.0 + 0.3 * std::sin(k));
        const double phase = std::remainder(0.7 * k * k + 0.3, 6.283185307179586);
        rows.push_back({k * f0, amplitude, phase});
    }
    return rows;
}

double series_value(const std::vector<SeriesRow>& rows, double t)
{
    long double sum = 0.0L;
    for (const SeriesRow& row : rows) {
        if (row.frequency == 0.0) {
            sum += row.amplitude;
            continue;
        }
        const long double cycles = static_cast<long double>(row.frequency) * t;
        const long double angle = kTwoPi * (cycles - std::floor(cycles)) + row.phase;
        sum += row.amplitude * std::sin(angle);
    }
    return static_cast<double>(sum);
}

Waveform sampled(const std::vector<SeriesRow>& rows, double start, double step, std::size_t samples,
                 double noise, std::uint32_t seed)
{
    std::mt19937_64 generator(seed);
    std::normal_distribution<double> gaussian(0.0, 1.0);
    Waveform wave;
    wave.value_name = "known";
    for (std::size_t n = 0; n < samples; ++n) {
        const double t = start + static_cast<double>(n) * step;
        wave.time.push_back(t);
        wave.value.push_back(series_value(rows, t) +
                             (noise > 0.0 ? noise * gaussian(generator) : 0.0));
    }
    return wave;
}

double phase_difference(double a, double b)
{
    return std::remainder(a - b, 6.283185307179586);
}

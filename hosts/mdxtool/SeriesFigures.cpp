#include "hosts/mdxtool/SeriesFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double harmonic_number(double frequency, double f0)
{
    return std::round(frequency / f0);
}
}  // namespace

std::optional<double> total_harmonic_distortion(const std::vector<SeriesRow>& rows, double f0)
{
    if (!(f0 > 0.0)) return std::nullopt;
    double fundamental = 0.0;
    double distortion = 0.0;
    bool found = false;
    for (const SeriesRow& row : rows) {
        const double h = harmonic_number(row.frequency, f0);
        if (h < 1.0 || std::fabs(row.frequency - h * f0) > 1e-6 * f0) continue;
        if (h == 1.0) {
            fundamental = std::hypot(fundamental, row.amplitude);
            found = true;
        } else {
            distortion += row.amplitude * row.amplitude;
        }
    }
    if (!found || !(fundamental > 0.0)) return std::nullopt;
    return std::sqrt(distortion) / fundamental;
}

std::vector<double> series_values(const std::vector<SeriesRow>& rows, double f0,
                                  const std::vector<double>& time, std::size_t first,
                                  std::size_t last)
{
    // e(t) = c + sum (a_h cos(h theta) + b_h sin(h theta)) with theta = 2 pi f0 t: one sine
    // and cosine per sample, the harmonics' by the angle-addition recurrence; rows at no
    // multiple of f0 (lines between the harmonics) each by their own sine.
    double dc = 0.0;
    std::size_t highest = 0;
    std::vector<SeriesRow> between;
    for (const SeriesRow& row : rows) {
        const double h = harmonic_number(row.frequency, f0);
        if (std::fabs(row.frequency - h * f0) > 1e-6 * f0) {
            between.push_back(row);
            continue;
        }
        if (h == 0.0) dc += row.amplitude;
        highest = std::max(highest, static_cast<std::size_t>(h));
    }
    std::vector<double> cosine_part(highest + 1, 0.0), sine_part(highest + 1, 0.0);
    for (const SeriesRow& row : rows) {
        const double h = harmonic_number(row.frequency, f0);
        if (h == 0.0 || std::fabs(row.frequency - h * f0) > 1e-6 * f0) continue;
        cosine_part[static_cast<std::size_t>(h)] += row.amplitude * std::sin(row.phase);
        sine_part[static_cast<std::size_t>(h)] += row.amplitude * std::cos(row.phase);
    }
    std::vector<double> values;
    values.reserve(last - first + 1);
    for (std::size_t i = first; i <= last; ++i) {
        const double cycles = f0 * time[i];
        const double angle = kTwoPi * (cycles - std::floor(cycles));
        const double c1 = std::cos(angle), s1 = std::sin(angle);
        double c = 1.0, s = 0.0;
        double e = dc;
        for (std::size_t h = 1; h <= highest; ++h) {
            const double next_c = c * c1 - s * s1;
            s = s * c1 + c * s1;
            c = next_c;
            e += cosine_part[h] * c + sine_part[h] * s;
        }
        for (const SeriesRow& row : between) {
            const double row_cycles = row.frequency * time[i];
            e += row.amplitude *
                 std::sin(kTwoPi * (row_cycles - std::floor(row_cycles)) + row.phase);
        }
        values.push_back(e);
    }
    return values;
}

double residual_rms(const std::vector<SeriesRow>& rows, double f0, const std::vector<double>& time,
                    const std::vector<double>& value, std::size_t first, std::size_t last)
{
    const std::vector<double> series = series_values(rows, f0, time, first, last);
    double sum = 0.0;
    for (std::size_t i = first; i <= last; ++i) {
        const double difference = value[i] - series[i - first];
        sum += difference * difference;
    }
    return std::sqrt(sum / static_cast<double>(last - first + 1));
}

#include "hosts/mdxtool/SeriesFigures.h"

#include "hosts/mdxtool/ChunkedWork.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Samples of one thread's share of the series' values, and of one batch within it.
constexpr std::size_t kSeriesChunk = 16384;
constexpr std::size_t kBatch = 8;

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
    // A chunk of samples on each thread; within it a batch of samples at a time, each with
    // its own phasor, so that the harmonics' recurrence runs on vector registers.
    std::vector<double> values(last - first + 1);
    const double* cosines = cosine_part.data();
    const double* sines = sine_part.data();
    chunked<char>(values.size(), kSeriesChunk, [&](std::size_t from, std::size_t to) {
        for (std::size_t batch = from; batch < to; batch += kBatch) {
            const std::size_t count = std::min(kBatch, to - batch);
            double c1[kBatch], s1[kBatch], c[kBatch], s[kBatch], e[kBatch];
            for (std::size_t j = 0; j < kBatch; ++j) {
                const double cycles = f0 * time[first + batch + std::min(j, count - 1)];
                const double angle = kTwoPi * (cycles - std::floor(cycles));
                c1[j] = std::cos(angle);
                s1[j] = std::sin(angle);
                c[j] = 1.0;
                s[j] = 0.0;
                e[j] = dc;
            }
            for (std::size_t h = 1; h <= highest; ++h) {
                const double a = cosines[h], b = sines[h];
                for (std::size_t j = 0; j < kBatch; ++j) {
                    const double next_c = c[j] * c1[j] - s[j] * s1[j];
                    s[j] = s[j] * c1[j] + c[j] * s1[j];
                    c[j] = next_c;
                    e[j] += a * c[j] + b * s[j];
                }
            }
            for (std::size_t j = 0; j < count; ++j) {
                const double t = time[first + batch + j];
                for (const SeriesRow& row : between) {
                    const double row_cycles = row.frequency * t;
                    e[j] += row.amplitude *
                            std::sin(kTwoPi * (row_cycles - std::floor(row_cycles)) + row.phase);
                }
                values[batch + j] = e[j];
            }
        }
        return char{0};
    });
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

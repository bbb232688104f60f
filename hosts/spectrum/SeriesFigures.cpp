#include "hosts/spectrum/SeriesFigures.h"

#include "hosts/spectrum/ChunkedWork.h"
#include "hosts/spectrum/HarmonicOrder.h"
#include "hosts/spectrum/VectorClones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using mdxfiles::SeriesRow;

namespace spectrum {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Samples of one thread's share of the series' values, and of one batch within it.
constexpr std::size_t kSeriesChunk = 16384;
constexpr std::size_t kBatch = 8;
// Angles within this of a batch's first are turned from it by the first terms of the
// series of sine and cosine up to d^9: the next terms, d^10/10! and d^11/11!, stay below
// 3e-20 up to this distance, far below the rounding of the result.
constexpr double kNearTurn = 0.05;

}  // namespace

namespace {
// A fundamental below this share of the harmonics is the rounding of sums, not a line.
constexpr double kRoundingShare = 1e-9;
}  // namespace

std::optional<double> total_harmonic_distortion(const std::vector<SeriesRow>& rows, double f0)
{
    if (!(f0 > 0.0)) return std::nullopt;
    double fundamental = 0.0;
    double distortion = 0.0;
    bool found = false;
    for (const SeriesRow& row : rows) {
        const std::optional<double> h = harmonic_order(row.frequency, f0);
        if (!h || *h < 1.0) continue;
        if (*h == 1.0) {
            fundamental = std::hypot(fundamental, row.amplitude);
            found = true;
        } else {
            distortion += row.amplitude * row.amplitude;
        }
    }
    if (!found || !(fundamental > kRoundingShare * std::max(fundamental, std::sqrt(distortion))))
        return std::nullopt;
    return std::sqrt(distortion) / fundamental;
}

bool has_fundamental(const std::vector<SeriesRow>& rows, double f0)
{
    return total_harmonic_distortion(rows, f0).has_value();
}

namespace {
// The series split for summing at many times: DC, the harmonics' cosine and sine parts
// (a_h cos(h theta) + b_h sin(h theta)), and the rows at no multiple of f0.
struct SeriesTerms {
    double f0 = 0.0;
    double dc = 0.0;
    std::size_t highest = 0;
    std::vector<double> cosines, sines;  // [h], h = 1..highest
    std::vector<SeriesRow> between;
};

SeriesTerms series_terms(const std::vector<SeriesRow>& rows, double f0)
{
    SeriesTerms terms;
    terms.f0 = f0;
    for (const SeriesRow& row : rows) {
        const std::optional<double> h = harmonic_order(row.frequency, f0);
        if (!h) {
            terms.between.push_back(row);
            continue;
        }
        if (*h == 0.0) terms.dc += row.amplitude;
        terms.highest = std::max(terms.highest, static_cast<std::size_t>(*h));
    }
    terms.cosines.assign(terms.highest + 1, 0.0);
    terms.sines.assign(terms.highest + 1, 0.0);
    for (const SeriesRow& row : rows) {
        const std::optional<double> h = harmonic_order(row.frequency, f0);
        if (!h || *h == 0.0) continue;
        terms.cosines[static_cast<std::size_t>(*h)] += row.amplitude * std::sin(row.phase);
        terms.sines[static_cast<std::size_t>(*h)] += row.amplitude * std::cos(row.phase);
    }
    return terms;
}

// e(t) = c + sum (a_h cos(h theta) + b_h sin(h theta)) with theta = 2 pi f0 t at the count
// (at most kBatch) times from times on: one sine and cosine per sample, the harmonics' by
// the angle-addition recurrence with a phasor for each sample of the batch, so that the
// recurrence runs on vector registers; rows between the harmonics each by their own sine.
HARMONODE_VECTOR_CLONES
void batch_values(const SeriesTerms& terms, const double* times, std::size_t count, double* values)
{
    double c1[kBatch], s1[kBatch], c[kBatch], s[kBatch], e[kBatch];
    // The batch's first angle by its sine and cosine; the others by turning it through
    // their small distance from it (the distance's sine and cosine by their series),
    // each by its own sine and cosine only where the distance is not small.
    const double first_cycles = terms.f0 * times[0];
    const double first_angle = kTwoPi * (first_cycles - std::floor(first_cycles));
    const double c0 = std::cos(first_angle), s0 = std::sin(first_angle);
    bool all_near = true;
    for (std::size_t j = 0; j < kBatch; ++j) {
        const double d = kTwoPi * terms.f0 * (times[std::min(j, count - 1)] - times[0]);
        all_near = all_near && std::fabs(d) <= kNearTurn;
        const double d2 = d * d;
        const double cd =
            1.0 - d2 * (0.5 - d2 * (1.0 / 24.0 - d2 * (1.0 / 720.0 - d2 * (1.0 / 40320.0))));
        const double sd =
            d * (1.0 - d2 * (1.0 / 6.0 -
                             d2 * (1.0 / 120.0 - d2 * (1.0 / 5040.0 - d2 * (1.0 / 362880.0)))));
        c1[j] = c0 * cd - s0 * sd;
        s1[j] = s0 * cd + c0 * sd;
        c[j] = 1.0;
        s[j] = 0.0;
        e[j] = terms.dc;
    }
    if (!all_near) {
        for (std::size_t j = 1; j < kBatch; ++j) {
            const double cycles = terms.f0 * times[std::min(j, count - 1)];
            const double angle = kTwoPi * (cycles - std::floor(cycles));
            c1[j] = std::cos(angle);
            s1[j] = std::sin(angle);
        }
    }
    const double* cosines = terms.cosines.data();
    const double* sines = terms.sines.data();
    for (std::size_t h = 1; h <= terms.highest; ++h) {
        const double a = cosines[h], b = sines[h];
        for (std::size_t j = 0; j < kBatch; ++j) {
            const double next_c = c[j] * c1[j] - s[j] * s1[j];
            s[j] = s[j] * c1[j] + c[j] * s1[j];
            c[j] = next_c;
            e[j] += a * c[j] + b * s[j];
        }
    }
    for (std::size_t j = 0; j < count; ++j) {
        for (const SeriesRow& row : terms.between) {
            const double row_cycles = row.frequency * times[j];
            e[j] += row.amplitude *
                    std::sin(kTwoPi * (row_cycles - std::floor(row_cycles)) + row.phase);
        }
        values[j] = e[j];
    }
}
}  // namespace

std::vector<double> series_values(const std::vector<SeriesRow>& rows, double f0,
                                  const std::vector<double>& time, std::size_t first,
                                  std::size_t last)
{
    const SeriesTerms terms = series_terms(rows, f0);
    // A chunk of samples on each thread, which touches its part of the values first.
    std::vector<double> values(last - first + 1);
    chunked<char>(values.size(), kSeriesChunk, [&](std::size_t from, std::size_t to) {
        for (std::size_t batch = from; batch < to; batch += kBatch) {
            batch_values(terms, time.data() + first + batch, std::min(kBatch, to - batch),
                         values.data() + batch);
        }
        return char{0};
    });
    return values;
}

double residual_rms(const std::vector<SeriesRow>& rows, double f0, const std::vector<double>& time,
                    const std::vector<double>& value, std::size_t first, std::size_t last)
{
    // The squares summed chunk by chunk as the series is summed, with no array of its
    // values; the chunks' sums added in their order whatever the number of threads.
    const SeriesTerms terms = series_terms(rows, f0);
    const std::vector<double> sums =
        chunked<double>(last - first + 1, kSeriesChunk, [&](std::size_t from, std::size_t to) {
            double sum = 0.0;
            double series[kBatch];
            for (std::size_t batch = from; batch < to; batch += kBatch) {
                const std::size_t count = std::min(kBatch, to - batch);
                batch_values(terms, time.data() + first + batch, count, series);
                for (std::size_t j = 0; j < count; ++j) {
                    const double difference = value[first + batch + j] - series[j];
                    sum += difference * difference;
                }
            }
            return sum;
        });
    double sum = 0.0;
    for (const double part : sums) sum += part;
    return std::sqrt(sum / static_cast<double>(last - first + 1));
}

}  // namespace spectrum

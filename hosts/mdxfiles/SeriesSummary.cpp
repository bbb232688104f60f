#include "hosts/mdxfiles/SeriesSummary.h"

#include "hosts/program_kit/NumberText.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

using program_kit::brief_text;

namespace mdxfiles {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Points per period of the highest harmonic when the peak is sought, and the bounds on
// the points and on the work (points times rows).
constexpr double kPointsPerPeriod = 32.0;
constexpr double kFewestPoints = 1024.0;
constexpr double kMostPoints = 65536.0;
constexpr double kMostWork = 2e8;
// Rows of one frequency whose sum is below this share of their amplitudes cancel.
constexpr double kCancelled = 1e-12;

bool close_to(double a, double b)
{
    return std::fabs(a - b) <= kFrequencyTolerance * std::max(std::fabs(a), std::fabs(b));
}

bool is_multiple(double frequency, double base)
{
    const double order = std::round(frequency / base);
    return order >= 1.0 && std::fabs(frequency - order * base) <= kFrequencyTolerance * frequency;
}

}  // namespace

double evaluate_series(const std::vector<SeriesRow>& rows, double time)
{
    if (rows.empty()) return 0.0;
    double sum = rows[0].frequency == 0.0 ? rows[0].amplitude : 0.0;
    for (const SeriesRow& row : rows) {
        double x = row.frequency * kTwoPi;
        x = x * time;
        x = x + row.phase;
        const double term = std::sin(x) * row.amplitude;
        sum = term + sum;
    }
    return sum;
}

std::vector<SpectrumLine> combined_spectrum(const std::vector<SeriesRow>& rows)
{
    struct Phasor {
        double frequency;
        std::complex<double> value;
    };
    std::vector<Phasor> phasors;
    for (const SeriesRow& row : rows) {
        if (row.frequency == 0.0 || !std::isfinite(row.frequency)) continue;
        const bool negative = row.frequency < 0.0;
        phasors.push_back(
            {std::fabs(row.frequency),
             // The amplitude times the unit phasor: a negative amplitude (a row the file may
             // hold) is the opposite phasor, which std::polar does not take.
             row.amplitude * std::polar(1.0, negative ? std::numbers::pi - row.phase : row.phase)});
    }
    std::sort(phasors.begin(), phasors.end(),
              [](const Phasor& a, const Phasor& b) { return a.frequency < b.frequency; });
    std::vector<SpectrumLine> lines;
    for (std::size_t i = 0; i < phasors.size();) {
        std::complex<double> sum = phasors[i].value;
        double magnitudes = std::abs(sum);
        std::size_t j = i + 1;
        while (j < phasors.size() && close_to(phasors[j].frequency, phasors[i].frequency)) {
            magnitudes += std::abs(phasors[j].value);
            sum += phasors[j++].value;
        }
        // Rows that cancel each other leave only rounding: no line.
        if (std::abs(sum) > kCancelled * magnitudes) {
            lines.push_back({phasors[i].frequency, std::abs(sum)});
        }
        i = j;
    }
    return lines;
}

SeriesSummary summarize_series(const std::vector<SeriesRow>& rows, std::optional<double> span)
{
    SeriesSummary summary;
    summary.rows = rows.size();
    if (!rows.empty() && rows[0].frequency == 0.0) summary.dc = rows[0].amplitude;
    for (const SeriesRow& row : rows) {
        if (row.frequency == 0.0) summary.dc += row.amplitude * std::sin(row.phase);
    }
    const std::vector<SpectrumLine> lines = combined_spectrum(rows);
    double power = summary.dc * summary.dc;
    for (const SpectrumLine& line : lines) power += line.amplitude * line.amplitude / 2.0;
    summary.rms = std::sqrt(power);

    double highest_order = 0.0;
    if (!lines.empty()) {
        summary.lowest_frequency = lines.front().frequency;
        summary.highest_frequency = lines.back().frequency;
        const SpectrumLine& largest = *std::max_element(
            lines.begin(), lines.end(),
            [](const SpectrumLine& a, const SpectrumLine& b) { return a.amplitude < b.amplitude; });
        summary.fundamental = largest.frequency;
        for (int divisor = 1; divisor <= kLargestDivisor; ++divisor) {
            const double base = largest.frequency / divisor;
            if (std::all_of(lines.begin(), lines.end(), [&](const SpectrumLine& line) {
                    return is_multiple(line.frequency, base);
                })) {
                summary.fundamental = base;
                summary.common_period = true;
                break;
            }
        }
        const double fundamental = *summary.fundamental;
        double others = 0.0;
        const SpectrumLine* at_fundamental = nullptr;
        for (const SpectrumLine& line : lines) {
            if (at_fundamental == nullptr && close_to(line.frequency, fundamental)) {
                at_fundamental = &line;
            } else {
                others += line.amplitude * line.amplitude;
            }
        }
        if (at_fundamental != nullptr && at_fundamental->amplitude > 0.0) {
            summary.thd = std::sqrt(others) / at_fundamental->amplitude;
        }
        summary.span = summary.common_period ? 1.0 / fundamental : 10.0 / *summary.lowest_frequency;
        highest_order = *summary.highest_frequency * summary.span;
    }
    if (span) {
        summary.span = *span;
        highest_order = summary.highest_frequency.value_or(0.0) * *span;
    }

    double points = std::clamp(kPointsPerPeriod * highest_order, kFewestPoints, kMostPoints);
    if (!rows.empty()) {
        points = std::max(256.0, std::min(points, kMostWork / static_cast<double>(rows.size())));
    }
    if (summary.span == 0.0 || !std::isfinite(summary.span)) points = 1.0;
    const auto count = static_cast<std::size_t>(points);
    for (std::size_t j = 0; j <= count; ++j) {
        const double time = summary.span * static_cast<double>(j) / static_cast<double>(count);
        summary.peak = std::max(summary.peak, std::fabs(evaluate_series(rows, time)));
    }
    return summary;
}

std::vector<std::string> summary_lines(const std::string& file, const SeriesSummary& summary)
{
    std::string line = file + ": " + std::to_string(summary.rows) +
                       (summary.rows == 1 ? " row" : " rows") + ", DC " + brief_text(summary.dc);
    if (summary.lowest_frequency) {
        line += ", " + brief_text(*summary.lowest_frequency) + " to " +
                brief_text(*summary.highest_frequency) + " Hz, fundamental " +
                brief_text(*summary.fundamental) + " Hz" +
                (summary.common_period
                     ? " (common period " + brief_text(1.0 / *summary.fundamental) + " s)"
                     : " (the largest row; no common period)");
    }
    return {line, "  peak |e(t)| " + brief_text(summary.peak) + " over " +
                      brief_text(summary.span) + " s, RMS " + brief_text(summary.rms) + ", THD " +
                      (summary.thd ? brief_text(*summary.thd * 100.0) + " %" : "not defined")};
}

}  // namespace mdxfiles

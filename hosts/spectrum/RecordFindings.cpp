#include "hosts/spectrum/RecordFindings.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/HarmonicOrder.h"

#include <cmath>
#include <numbers>

using mdxfiles::SeriesRow;
using program_kit::brief_text;

namespace spectrum {

namespace {
// Fewer periods than this do not determine f0 well: the spectrum's lines overlap.
constexpr double kDeterminingPeriods = 4.0;
constexpr double kResolvedErrors = 10.0;
constexpr double kGridStray = 0.005;
}  // namespace

std::optional<FitFinding> line_frequency_finding(double line_frequency, const FitResult& fit)
{
    if (!(line_frequency > 0.0) || !fit.f0_estimated) return std::nullopt;
    const double difference = std::fabs(fit.f0 - line_frequency);
    if (!(difference > kResolvedErrors * f0_standard_error(fit)) ||
        !(difference > kGridStray * line_frequency))
        return std::nullopt;
    return naming(FitSetting::f0_to_give,
                  "f0 " + brief_text(fit.f0, 12) + " Hz is not the record's line frequency " +
                      brief_text(line_frequency, 12) + " Hz (" + brief_text(difference, 3) +
                      " Hz apart, where the record resolves " +
                      brief_text(kResolvedErrors * f0_standard_error(fit), 2) + " Hz): ",
                  "f0 given as", brief_text(line_frequency, 12) + " fits it at the line frequency");
}

double f0_standard_error(const FitResult& fit)
{
    double weight = 0.0;
    for (const SeriesRow& row : fit.rows) {
        const std::optional<double> h = harmonic_order(row.frequency, fit.f0);
        if (h && *h >= 1.0) weight += *h * *h * row.amplitude * row.amplitude;
    }
    if (!(weight > 0.0) || !(fit.record_span > 0.0) || fit.record_samples == 0) return HUGE_VAL;
    // The residual's RMS over the samples left beside the rows' coefficients (a row of as
    // many coefficients as the window has samples leaves none, and tells nothing of noise).
    double coefficients = 0.0;
    for (const SeriesRow& row : fit.rows) coefficients += row.frequency == 0.0 ? 1.0 : 2.0;
    const double samples = static_cast<double>(fit.samples);
    if (!(samples > coefficients)) return HUGE_VAL;
    const double noise = fit.residual_rms * std::sqrt(samples / (samples - coefficients));
    return std::sqrt(24.0) * noise /
           (2.0 * std::numbers::pi * fit.record_span *
            std::sqrt(static_cast<double>(fit.record_samples)) * std::sqrt(weight));
}

std::vector<FitFinding> record_findings(const FitResult& fit)
{
    std::vector<FitFinding> findings;
    const double periods = fit.record_span * fit.f0;
    if (fit.f0_estimated && periods < kDeterminingPeriods) {
        findings.push_back(naming(
            FitSetting::f0_to_give,
            "the record spans " + brief_text(periods, 3) + " periods of f0 = " +
                brief_text(fit.f0, 12) + " Hz, fewer than the " + brief_text(kDeterminingPeriods) +
                " that determine f0 well: its standard error is " +
                brief_text(f0_standard_error(fit), 2) +
                " Hz from the span and the residual, if the record holds harmonics of f0 alone; ",
            "a given f0", "gives it"));
    }
    if (const std::string gaps = gaps_text(fit.steps); !gaps.empty()) {
        findings.push_back(
            {false, gaps + ": fitted by " + fit_method_text(FitMethod::least_squares)});
    }
    return findings;
}

}  // namespace spectrum

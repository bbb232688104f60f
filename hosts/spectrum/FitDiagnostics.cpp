#include "hosts/spectrum/FitDiagnostics.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/AliasingFinding.h"
#include "hosts/spectrum/FitError.h"
#include "hosts/spectrum/FitFundamental.h"
#include "hosts/spectrum/HarmonicOrder.h"
#include "hosts/spectrum/InterharmonicSearch.h"
#include "hosts/spectrum/RecordFindings.h"
#include "hosts/spectrum/SeriesFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using mdxfiles::SeriesRow;
using program_kit::brief_text;
using waveform::Waveform;

namespace spectrum {

namespace {
// A row of the series is a periodic signal when it stands this many times above the median
// magnitude of what the rows leave (white noise's largest line is about 5 times it).
constexpr double kClearFactor = 30.0;
constexpr std::size_t kLeastBins = 16;
// A given f0 is contradicted beyond this many standard errors of the record's estimate,
// and never within this share of f0 (the estimate's own accuracy).
constexpr double kResolveFactor = 10.0;
constexpr double kEstimateAccuracy = 1e-8;
// Energy above the last row is worth a word from this share of the series' energy.
constexpr double kEnergyLeft = 1e-6;
// Bins either side of a harmonic that its Hann main lobe covers.
constexpr double kLobeBins = 2.0;

bool is_harmonic(const SeriesRow& row, double f0)
{
    const std::optional<double> h = harmonic_order(row.frequency, f0);
    return h && *h >= 1.0;
}

std::string percent_text(double share)
{
    return brief_text(100.0 * share, 3) + " %";
}

std::string ordinal_text(std::size_t n)
{
    const std::size_t tens = n % 100, ones = n % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                         : ones == 1                ? "st"
                         : ones == 2                ? "nd"
                         : ones == 3                ? "rd"
                                                    : "th";
    return std::to_string(n) + suffix;
}

double series_energy(const std::vector<SeriesRow>& rows)
{
    double energy = 0.0;
    for (const SeriesRow& row : rows) {
        energy += row.frequency == 0.0 ? row.amplitude * row.amplitude
                                       : 0.5 * row.amplitude * row.amplitude;
    }
    return energy;
}

// The row of the series (a harmonic of f0) of the largest amplitude.
const SeriesRow* largest_harmonic(const FitResult& fit)
{
    const SeriesRow* largest = nullptr;
    for (const SeriesRow& row : fit.rows) {
        if (is_harmonic(row, fit.f0) && (!largest || row.amplitude > largest->amplitude)) {
            largest = &row;
        }
    }
    return largest;
}

std::optional<FitFinding> residual_finding(const FitRequest& request, const FitResult& fit)
{
    const double share = fit.peak > 0.0 ? fit.residual_rms / fit.peak : 0.0;
    if (!(share > request.max_residual)) return std::nullopt;
    return naming(FitSetting::max_residual,
                  "the residual RMS " + brief_text(fit.residual_rms) + " is " +
                      brief_text(share, 3) + " of the peak " + brief_text(fit.peak) + ", above ",
                  "the residual limit",
                  brief_text(request.max_residual) + ": the rows do not describe the samples");
}

std::optional<FitFinding> given_f0_finding(const FitRequest& request, const FitResult& fit)
{
    if (!f0_contradicted(fit, request.max_residual)) return std::nullopt;
    return naming(FitSetting::given_f0, "", "the given f0",
                  brief_text(fit.f0, 12) +
                      " Hz is not the record's fundamental: its own estimate is " +
                      brief_text(*fit.record_f0, 12) + " Hz, " +
                      brief_text(std::fabs(fit.f0 - *fit.record_f0), 3) +
                      " Hz away, where the record resolves " +
                      brief_text(fit.record_f0_resolution, 2) + " Hz");
}

// Harmonics above the last row: their energy in the residual's spectrum, the noise's
// share of their bins taken off.
std::optional<FitFinding> energy_above_finding(const FitRequest& request, const FitResult& fit,
                                               const HannSpectrum& spectrum,
                                               const WindowResidual& residual)
{
    if (request.energy || spectrum.bins.size() < 4) return std::nullopt;
    std::size_t last_row = 0;
    for (const SeriesRow& row : fit.rows) {
        if (is_harmonic(row, fit.f0)) {
            last_row =
                std::max(last_row, static_cast<std::size_t>(std::round(row.frequency / fit.f0)));
        }
    }
    const double count = static_cast<double>(residual.uniform.size());
    const double bins_per_harmonic = fit.f0 * count * residual.step;
    const double noise = median_amplitude(spectrum) * spectrum.weight / 2.0;
    const double noise_power = noise * noise / std::log(2.0);  // |X|^2 is exponential
    const double scale = 2.0 / (count * spectrum.square_weight);
    std::vector<double> energy(fit.harmonics_available + 1, 0.0);
    double raw = 0.0, bins = 0.0;
    for (std::size_t k = 1; k < spectrum.bins.size(); ++k) {
        const double h = std::round(static_cast<double>(k) / bins_per_harmonic);
        if (h <= static_cast<double>(last_row) ||
            h > static_cast<double>(fit.harmonics_available) ||
            std::fabs(static_cast<double>(k) - h * bins_per_harmonic) > kLobeBins) {
            continue;
        }
        const double power = std::norm(spectrum.bins[k]);
        raw += power;
        bins += 1.0;
        energy[static_cast<std::size_t>(h)] += scale * std::max(0.0, power - noise_power);
    }
    const double above = scale * (raw - bins * noise_power);
    const double total = series_energy(fit.rows) + series_energy(fit.lines) + above;
    if (!(above > kEnergyLeft * total) ||
        !(raw - bins * noise_power > 5.0 * std::sqrt(bins) * noise_power)) {
        return std::nullopt;
    }
    // The fewest harmonics that leave at most kEnergyLeft of the energy.
    std::size_t enough = fit.harmonics_available;
    double tail = 0.0;
    while (enough > last_row && tail + energy[enough] <= kEnergyLeft * total) {
        tail += energy[enough];
        --enough;
    }
    return naming(
        FitSetting::harmonics,
        "harmonics above the last row (the " + ordinal_text(last_row) + ") hold " +
            brief_text(above / total, 3) + " of the series' energy: ",
        "the count of harmonics",
        std::to_string(enough) + " would hold all but " + brief_text(kEnergyLeft) + " of it" +
            (enough == fit.harmonics_available ? " (every harmonic below the Nyquist frequency)"
                                               : "") +
            "; the THD is that of the rows written");
}

std::optional<FitFinding> lines_finding(const FitRequest& request, const FitResult& fit)
{
    if (fit.lines.empty()) return std::nullopt;
    const double frequency = fundamental_frequency(request, fit);
    const double fundamental =
        has_fundamental(fit.rows, frequency) ? row_amplitude_at(fit.rows, frequency) : 0.0;
    std::string list;
    for (const SeriesRow& line : fit.lines) {
        if (!list.empty()) list += ", ";
        list += brief_text(line.frequency, 6) + " Hz " + brief_text(line.amplitude, 4);
        if (fundamental > 0.0) list += " (" + percent_text(line.amplitude / fundamental) + ")";
    }
    const std::size_t below = static_cast<std::size_t>(
        std::count_if(fit.lines.begin(), fit.lines.end(),
                      [&](const SeriesRow& line) { return line.frequency < fit.f0; }));
    const std::size_t between = fit.lines.size() - below;
    std::string kinds;
    if (below > 0) kinds = std::to_string(below) + " sub-harmonic" + (below == 1 ? "" : "s");
    if (below > 0 && between > 0) kinds += ", ";
    if (between > 0) {
        kinds += std::to_string(between) + " interharmonic" + (between == 1 ? "" : "s");
    }
    const std::string found =
        std::to_string(fit.lines.size()) + " line" + (fit.lines.size() == 1 ? "" : "s") +
        " at no harmonic of f0 = " + brief_text(fit.f0, 12) + " Hz (" + kinds + "), above " +
        percent_text(kLeastLineShare) +
        (fundamental > 0.0 ? " of the fundamental: "
                           : " of the largest row (the series has no fundamental row): ") +
        list;
    if (request.interharmonics) return FitFinding{false, found + "; written as rows"};
    return naming(FitSetting::interharmonics, found + "; ", "the lines asked for as rows",
                  "writes them as rows");
}

std::optional<FitFinding> subharmonic_finding(const FitRequest& request, const FitResult& fit)
{
    // A given f0 with no line of its own is the series' common fundamental: the printout says
    // that THD has none.
    if (request.fundamental || (!fit.f0_estimated && !has_fundamental(fit.rows, fit.f0)))
        return std::nullopt;
    const SeriesRow* largest = largest_harmonic(fit);
    if (!largest) return std::nullopt;
    const std::size_t h = static_cast<std::size_t>(std::round(largest->frequency / fit.f0));
    if (h < 2) return std::nullopt;
    const double own = row_amplitude_at(fit.rows, fit.f0);
    return naming(FitSetting::fundamental,
                  "f0 " + brief_text(fit.f0, 12) +
                      " Hz is a sub-harmonic of the largest line, its " + ordinal_text(h) +
                      " harmonic at " + brief_text(largest->frequency, 12) +
                      " Hz (the line at f0 is " + percent_text(own / largest->amplitude) +
                      " of it): THD is taken against f0; ",
                  "the fundamental asked for",
                  brief_text(largest->frequency, 12) + " takes it against the largest line");
}
}  // namespace

RecordFundamental record_fundamental(const Waveform& wave, const FitRequest& request)
{
    FitRequest estimate_request;
    estimate_request.from = request.from;
    estimate_request.to = request.to;
    FitResult estimate;
    try {
        estimate = fit_clear_of_lines(wave, estimate_request);
    } catch (const FitError&) {
        return {};  // no estimate to hold against it
    }
    const double amplitude = row_amplitude_at(estimate.rows, estimate.f0);
    const double duration = estimate.window_end - estimate.window_begin;
    if (!(amplitude > 0.0) || !(duration > 0.0) || estimate.samples < 2) return {};
    // The Cramer-Rao bound of a line's frequency in white noise of the residual's RMS.
    const double standard_error =
        std::sqrt(24.0) / (2.0 * std::numbers::pi) * estimate.residual_rms /
        (amplitude * duration * std::sqrt(static_cast<double>(estimate.samples)));
    return {estimate.f0,
            std::max(kResolveFactor * standard_error, kEstimateAccuracy * estimate.f0)};
}

std::vector<FitFinding> diagnose_fit(const Waveform& wave, const FitRequest& request,
                                     const FitResult& fit,
                                     const std::optional<ResidualOfRows>& computed)
{
    std::vector<FitFinding> findings;
    // What every row written (and every line found) leaves of the samples; without lines
    // the rows alone, as the search for lines left it.
    const SeriesRow* largest = largest_harmonic(fit);
    // Nothing in a spectrum of so small a residual can reach what the spectrum's findings
    // look for: a series clearly above it, no energy worth a warning above the last row.
    if (fit.lines.empty() && largest &&
        largest->amplitude > kClearFactor * most_hann_amplitude(fit.residual_rms) &&
        most_hann_energy(fit.residual_rms) <= kEnergyLeft * series_energy(fit.rows)) {
        for (const std::optional<FitFinding>& finding :
             {residual_finding(request, fit), given_f0_finding(request, fit),
              subharmonic_finding(request, fit)}) {
            if (finding) findings.push_back(*finding);
        }
        return findings;
    }
    std::optional<ResidualOfRows> own;
    if (!computed || !fit.lines.empty()) {
        std::vector<SeriesRow> described = fit.rows;
        if (!request.interharmonics)
            described.insert(described.end(), fit.lines.begin(), fit.lines.end());
        WindowResidual left = window_residual(wave, fit, described);
        HannSpectrum left_spectrum = hann_spectrum(left.uniform);
        own = ResidualOfRows{std::move(left), std::move(left_spectrum)};
    }
    const WindowResidual& residual = own ? own->residual : computed->residual;
    const HannSpectrum& spectrum = own ? own->spectrum : computed->spectrum;
    const double rest = median_amplitude(spectrum);
    // A window of a few samples has too few bins to tell a line from the rest; rows that
    // describe the samples (a constant or silent channel: no residual) are a series.
    const bool described_well = !(fit.residual_rms > request.max_residual * fit.peak);
    if (spectrum.bins.size() >= kLeastBins && !described_well &&
        (!largest || !(largest->amplitude > kClearFactor * rest))) {
        findings.push_back(
            {true, "no periodic signal: the largest line of the series" +
                       (largest ? ", " + brief_text(largest->amplitude, 4) + " at " +
                                      brief_text(largest->frequency, 12) + " Hz,"
                                : std::string()) +
                       " is not clearly above the rest of the spectrum (its median line " +
                       brief_text(rest, 4) + ")"});
        return findings;
    }
    for (const std::optional<FitFinding>& finding :
         {residual_finding(request, fit), given_f0_finding(request, fit),
          energy_above_finding(request, fit, spectrum, residual), lines_finding(request, fit),
          subharmonic_finding(request, fit)}) {
        if (finding) findings.push_back(*finding);
    }
    return findings;
}

CheckedFit fit_with_findings(const Waveform& wave, const FitRequest& request)
{
    // The record's own f0 first, to hold a given one against: the fit itself does not look
    // for lines beside an f0 the record contradicts.
    const RecordFundamental record =
        request.f0 ? record_fundamental(wave, request) : RecordFundamental{};
    std::optional<ResidualOfRows> computed;
    CheckedFit checked{fit_clear_of_lines(wave, request, record, &computed), {}};
    fundamental_frequency(request, checked.fit);
    checked.findings = diagnose_fit(wave, request, checked.fit, computed);
    if (checked.findings.empty() || !checked.findings.front().error) {
        for (FitFinding& finding : record_findings(checked.fit))
            checked.findings.push_back(std::move(finding));
        if (std::optional<FitFinding> aliased = aliasing_finding(wave, request, checked.fit))
            checked.findings.push_back(std::move(*aliased));
    }
    return checked;
}

}  // namespace spectrum

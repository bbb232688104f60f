#include "hosts/mdxfiles/RowJudge.h"

#include "hosts/mdxfiles/EvaluableFrequency.h"
#include "hosts/mdxfiles/FindingWords.h"
#include "hosts/program_kit/NumberText.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

using program_kit::brief_text;
using program_kit::round_trip_text;

namespace mdxfiles {

RowJudge::RowJudge(const ReadPosition& position, Findings& findings, const CheckOptions& options)
    : position_(position), findings_(findings), options_(options)
{
    if (options.time_step && *options.time_step > 0.0) {
        nyquist_ = 1.0 / (2.0 * *options.time_step);
    }
}

void RowJudge::on_rows(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window)
{
    const double* const frequencies = window.m_pdFrequency;
    const double* const amplitudes = window.m_pdAmplitude;
    const double* const phases = window.m_pdPhase;
    // Rows above it are reported; the largest double when there is no time step.
    const double highest_sampled = nyquist_.value_or(std::numeric_limits<double>::max());
    for (std::uint32_t k = 0; k < row_count; ++k) {
        const double frequency = frequencies[k];
        // The common row, in a few comparisons: finite values, a positive frequency
        // that the table of first rows rules out as a repeat without a look-up (nor is
        // it the row before's), and no Nyquist finding, or one past the findings shown.
        if (frequency > 0.0 && std::isfinite(amplitudes[k]) && std::isfinite(phases[k]) &&
            first_row_of_.rules_out(frequency) && frequency != previous_frequency_) {
            if (frequency <= highest_sampled) {
                previous_frequency_ = frequency;
                continue;
            }
            if (std::isfinite(frequency) && findings_.values_full()) {
                findings_.count_value();
                previous_frequency_ = frequency;
                continue;
            }
        }
        judge_row(std::uint64_t{first_row} + k, {frequency, amplitudes[k], phases[k]});
        previous_frequency_ = frequency;
    }
    rows_told_ = std::uint64_t{first_row} + row_count;
}

void RowJudge::judge_row(std::uint64_t i, const SeriesRow& row)
{
    const std::string& file = position_.result.data_file;
    const double values[3] = {row.frequency, row.amplitude, row.phase};
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(values[k])) {
            if (findings_.values_full()) {
                findings_.count_value();
            } else {
                findings_.value_error(file, position_.line_of_row(i),
                                      row_name(i) + kFieldNames[k] + " " +
                                          round_trip_text(values[k]) + " is not a finite number");
            }
            finite = false;
        }
    }
    if (!finite) return;
    if (row.frequency == 0.0) {
        if (i > 0) {
            value_error(i,
                        "frequency 0 after the first row: only the first row gives the "
                        "DC term, this one adds A*sin(phase) only");
        } else if (row.phase != 0.0) {
            value_warning(i, [&] {
                return "the DC row has phase " + round_trip_text(row.phase) +
                       ": it adds A*sin(phase) to the DC term as well";
            });
        }
        return;
    }
    if (row.frequency < 0.0) {
        value_warning(i, [&] { return "negative frequency " + round_trip_text(row.frequency); });
    }
    if (const std::optional<std::string> why = unevaluable_frequency_text(row.frequency)) {
        if (std::isfinite(2.0 * std::numbers::pi * row.frequency)) {
            value_warning(i, [&] { return *why; });
        } else {
            value_error(i, why->c_str());
        }
    }
    std::optional<std::uint64_t> first = first_row_of_.find_or_enter(row.frequency, i);
    // Past the limit of distinct frequencies: a repeat of the row before is still seen.
    if (!first && first_row_of_.full() && i > 0 && previous_frequency_ == row.frequency) {
        first = i - 1;
    }
    if (first) {
        value_warning(i, [&] {
            const std::uint64_t line = position_.line_of_row(i);
            return "frequency " + round_trip_text(row.frequency) + " also in " +
                   (line == 0 ? "row " + std::to_string(*first)
                              : "line " + std::to_string(position_.line_of_row(*first))) +
                   ": the rows add up";
        });
    }
    if (nyquist_ && std::fabs(row.frequency) > *nyquist_) {
        value_warning(i, [&] {
            return "frequency " + round_trip_text(row.frequency) +
                   " is above the Nyquist frequency " + brief_text(*nyquist_) +
                   " of a time step of " + brief_text(*options_.time_step);
        });
    }
}

std::string RowJudge::row_name(std::uint64_t i) const
{
    return position_.line_of_row(i) == 0 ? "row " + std::to_string(i) + ": " : std::string();
}

void RowJudge::value_error(std::uint64_t i, const char* text)
{
    if (findings_.values_full()) {
        findings_.count_value();
        return;
    }
    findings_.value_error(position_.result.data_file, position_.line_of_row(i), row_name(i) + text);
}

}  // namespace mdxfiles

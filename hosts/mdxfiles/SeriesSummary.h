// What a Fourier series amounts to: its DC value, its frequencies and fundamental, the peak
// of its waveform over a common period, its RMS value and THD; and the waveform itself,
// computed exactly as the model library computes it at a time point.
#ifndef HARMONODE_HOSTS_MDXFILES_SERIESSUMMARY_H
#define HARMONODE_HOSTS_MDXFILES_SERIESSUMMARY_H

#include "hosts/mdxfiles/SeriesRow.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mdxfiles {

// e(t) in the library's order of operations: the first row's amplitude as DC term when
// its frequency is 0, then every row's sin((f*2π)*t + φ)*A added in turn.
double evaluate_series(const std::vector<SeriesRow>& rows, double time);

// Rows of one frequency combined as phasors: A·sin(2πft + φ) is the phasor A·e^{iφ}; a
// negative frequency is the frequency |f| with phase π − φ. Zero-frequency rows are left
// out (they make up the DC value), and so are rows that cancel each other to rounding.
struct SpectrumLine {
    double frequency = 0.0;  // > 0
    double amplitude = 0.0;  // peak amplitude of the combined rows
};
std::vector<SpectrumLine> combined_spectrum(const std::vector<SeriesRow>& rows);

// Frequencies within this share of each other count as one; a frequency within it of a
// whole multiple of the fundamental is a harmonic (binary4 files round at about 6e-8).
inline constexpr double kFrequencyTolerance = 1e-7;
// The fundamental is sought as the largest row's frequency divided by 1 to this.
inline constexpr int kLargestDivisor = 1000;

struct SeriesSummary {
    std::size_t rows = 0;
    double dc = 0.0;                         // the mean of e(t)
    std::optional<double> lowest_frequency;  // of the rows with a frequency other than 0
    std::optional<double> highest_frequency;
    // The greatest common divisor of the frequencies when there is one (every frequency
    // a whole multiple of it within kFrequencyTolerance, found as the largest row's
    // frequency over 1 to kLargestDivisor); otherwise the largest row's frequency.
    std::optional<double> fundamental;
    bool common_period = false;  // the fundamental is such a common divisor
    double span = 0.0;           // the time over which the peak was sought
    double peak = 0.0;           // max |e(t)| over span
    double rms = 0.0;            // from the coefficients
    std::optional<double> thd;   // against the rows at the fundamental; none without them
};

// span: the time the peak is sought over; none: one common period (ten periods of the
// lowest frequency when there is no common one, 0 for DC only).
SeriesSummary summarize_series(const std::vector<SeriesRow>& rows, std::optional<double> span);

// The largest table whose summary is computed: its rows are kept for it (24 bytes each),
// so that whatever the file's size the memory stays below a fixed bound.
inline constexpr std::size_t kSummaryRows = std::size_t{1} << 20;

// The summary in the two lines check prints, without line ends:
//   "FILE: 4 rows, DC 0, 50 to 250 Hz, fundamental 50 Hz (common period 0.02 s)"
//   "  peak |e(t)| 339.2 over 0.02 s, RMS 231.4, THD 5.21 %"
std::vector<std::string> summary_lines(const std::string& file, const SeriesSummary& summary);

}  // namespace mdxfiles

#endif

// The rows every benchmark works on: a deterministic Fourier series of N rows with the
// kind of numbers measured data carry (17 significant digits for frequency and phase), and
// the MDX files that hold them.
#ifndef HARMONODE_BENCH_BENCHROWS_H
#define HARMONODE_BENCH_BENCHROWS_H

#include <cstdint>
#include <string>
#include <vector>

struct BenchRows {
    std::vector<double> frequency;
    std::vector<double> amplitude;
    std::vector<double> phase;
};

// N rows: row 0 is a DC term, row i a harmonic of 50 Hz with a frequency a few units in
// the last place off (49.999999999999993), a falling amplitude and a phase in [-pi, pi].
// The values are exactly what their text form in the MDX file converts back to, so the
// text file, the binary file and the rows in memory hold the same numbers bit for bit.
BenchRows make_bench_rows(std::uint32_t row_count);

// One data line of the text block: "f;A;phi;" without the line end.
std::string format_text_row(double frequency, double amplitude, double phase);

// The number of header lines of the text file (what numpy.loadtxt skips).
inline constexpr int kTextHeaderLines = 5;

// File names inside the data directory; lower case, since the loader lower-cases names.
std::string text_file_name(std::uint32_t row_count);
std::string binary8_file_name(std::uint32_t row_count);

// Writes the text MDX file (type A, separator ';') and the 8-byte binary MDX file of these
// rows. Returns false when a file cannot be written.
bool write_text_mdx(const std::string& path, const BenchRows& rows);
bool write_binary8_mdx(const std::string& path, const BenchRows& rows);

#endif

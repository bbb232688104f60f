/*
 * Draws a reproducible table and writes it as text or as raw doubles. Both writers take the
 * finished vectors, so neither draws numbers itself. The formats in make_bench_rows and
 * format_text_row must stay alike, or the text file would no longer convert back to the values in
 * memory.
 */
#include "bench/BenchRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>

namespace {

// splitmix64: the same sequence on every platform and standard library.
class RowRandom {
public:
    explicit RowRandom(std::uint64_t seed) : state_(seed) {}
    // Uniform in [0, 1).
    double next()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits fill a double's precision exactly; the largest result is 1 - 2^-53, so
        // 1.0 never occurs.
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t state_;
};

// Rounds a value to what its printed form can carry, for amplitudes 10 significant digits.
double through_text(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::strtod(text, nullptr);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool close_checked(File file)
{
    // Released first so that FileCloser does not close it a second time. The error flag is read
    // before fclose, after which the stream is gone; fclose itself reports a failed final flush.
    std::FILE* raw = file.release();
    const bool flushed = std::ferror(raw) == 0;
    return std::fclose(raw) == 0 && flushed;
}

}  // namespace

BenchRows make_bench_rows(std::uint32_t row_count)
{
    BenchRows rows;
    rows.frequency.reserve(row_count);
    rows.amplitude.reserve(row_count);
    rows.phase.reserve(row_count);
    // The row count is part of the seed, so a shorter table is not a prefix of a longer one.
    RowRandom random(0x4861726D6F6E6F64ull + row_count);
    for (std::uint32_t i = 0; i < row_count; ++i) {
        // A frequency that measurement and arithmetic left a few ulps off the harmonic.
        const double ulps = std::floor(random.next() * 9.0) - 4.0;
        const double harmonic = 50.0 * static_cast<double>(i);
        // ulps is a whole number from -4 to 4. For i = 1 and ulps = 4 the offset is 4 * 50 *
        // 2^-52, about 4.4e-14.
        const double frequency = i == 0 ? 0.0 : harmonic + ulps * harmonic * 0x1.0p-52;
        const double amplitude = (0.05 + random.next()) / (1.0 + static_cast<double>(i));
        // Row 0 draws no phase; later rows draw offset, amplitude, phase in that order, and
        // reordering the draws would change the data.
        const double phase = i == 0 ? 0.0 : (2.0 * random.next() - 1.0) * std::numbers::pi;
        rows.frequency.push_back(through_text("%.17g", frequency));
        rows.amplitude.push_back(through_text("%.10g", amplitude));
        rows.phase.push_back(through_text("%.17g", phase));
    }
    return rows;
}

std::string format_text_row(double frequency, double amplitude, double phase)
{
    // Two %.17g fields of at most 24 characters, one %.10g of at most 17 and three separators make
    // 68, so the line fits.
    char line[96];
    std::snprintf(line, sizeof line, "%.17g;%.10g;%.17g;", frequency, amplitude, phase);
    return line;
}

std::string text_file_name(std::uint32_t row_count)
{
    return "text_" + std::to_string(row_count) + ".mdx";
}

std::string binary8_file_name(std::uint32_t row_count)
{
    return "binary8_" + std::to_string(row_count) + ".mdx";
}

bool write_text_mdx(const std::string& path, const BenchRows& rows)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    const std::size_t row_count = rows.frequency.size();
    std::fprintf(file.get(), "TYP:=A\nDIM:=3\nLEN:=%zu\nSEP:=;\nEND:=\n", row_count);
    for (std::size_t i = 0; i < row_count; ++i) {
        const std::string line =
            format_text_row(rows.frequency[i], rows.amplitude[i], rows.phase[i]);
        std::fprintf(file.get(), "%s\n", line.c_str());
    }
    return close_checked(std::move(file));
}

bool write_binary8_mdx(const std::string& path, const BenchRows& rows)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    const std::size_t row_count = rows.frequency.size();
    // No SEP line here: each row is a fixed 24 bytes, three doubles without separators.
    std::fprintf(file.get(), "TYP:=8\nDIM:=3\nLEN:=%zu\nEND:=\n", row_count);
    for (std::size_t i = 0; i < row_count; ++i) {
        const double values[3] = {rows.frequency[i], rows.amplitude[i], rows.phase[i]};
        // Little-endian, as the format stores it (byte by byte, whatever the machine).
        unsigned char bytes[24];
        for (int k = 0; k < 3; ++k) {
            // Shifting the bit pattern puts the low byte first: 1.0 is 0x3FF0000000000000 and
            // gives six zero bytes, then F0, 3F.
            std::uint64_t bits;
            std::memcpy(&bits, &values[k], sizeof bits);
            for (int b = 0; b < 8; ++b)
                bytes[8 * k + b] = static_cast<unsigned char>(bits >> (8 * b));
        }
        std::fwrite(bytes, 1, sizeof bytes, file.get());
    }
    return close_checked(std::move(file));
}

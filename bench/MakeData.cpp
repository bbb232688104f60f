// harmonode-bench-data DIR: writes the MDX files the benchmarks read into DIR.
#include "bench/BenchRows.h"
#include "bench/BenchSizes.h"
#include "bench/BenchWaveform.h"

#include <cstdio>
#include <string>

namespace {

// The text file of row_count rows, and the binary file as well when with_binary; only the
// binary file when binary_only.
bool write_files(const std::string& directory, std::uint32_t row_count, bool with_binary,
                 bool binary_only = false)
{
    // Generated once for both formats, so the text and the binary file of one row count hold the
    // same values.
    const BenchRows rows = make_bench_rows(row_count);
    const std::string text_path = directory + "/" + text_file_name(row_count);
    if (!binary_only && !write_text_mdx(text_path, rows)) {
        std::fprintf(stderr, "harmonode-bench-data: cannot write %s\n", text_path.c_str());
        return false;
    }
    // binary_only does not imply with_binary: with with_binary false and binary_only true, nothing
    // is written and the result is still true.
    if (!with_binary) return true;
    const std::string binary_path = directory + "/" + binary8_file_name(row_count);
    if (!write_binary8_mdx(binary_path, rows)) {
        std::fprintf(stderr, "harmonode-bench-data: cannot write %s\n", binary_path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 on a wrong argument count and with 1 at the first file that cannot be written;
// files written before that stay in the directory.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: harmonode-bench-data DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];
    for (const std::uint32_t row_count : kTimeStepRows) {
        if (!write_files(directory, row_count, false)) return 1;
    }
    // A row count that is also in kTimeStepRows gets its text file written a second time, at the
    // same path.
    for (const std::uint32_t row_count : kFileRows) {
        if (!write_files(directory, row_count, true)) return 1;
    }
    // Both flags are needed here: the first lets the binary file be written, the second leaves out
    // the text file.
    for (const std::uint32_t row_count : kCheckRows) {
        if (!write_files(directory, row_count, true, true)) return 1;
    }
    // One CSV file for each pair of shape and sample count.
    for (const WaveformShape shape : kWaveformShapes) {
        for (const std::uint32_t samples : kWaveformSamples) {
            const std::string path = directory + "/" + waveform_file_name(shape, samples);
            if (!write_waveform_csv(path, shape, samples)) {
                std::fprintf(stderr, "harmonode-bench-data: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}

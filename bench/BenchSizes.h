// The row counts of the benchmarks; the data generator writes a file for each of them.
#ifndef HARMONODE_BENCH_BENCHSIZES_H
#define HARMONODE_BENCH_BENCHSIZES_H

#include <cstdint>

// Tables the time step runs on (text files).
inline constexpr std::uint32_t kTimeStepRows[] = {10, 100, 1000, 10000};
// Files the loaders read and tables the archive record holds (text and 8-byte binary).
inline constexpr std::uint32_t kFileRows[] = {1000, 100000, 1000000};
// Files the checker reads against the library's load of them (8-byte binary only).
inline constexpr std::uint32_t kCheckRows[] = {50000000};

#endif

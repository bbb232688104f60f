// The row counts as benchmark arguments (BENCHMARK(...)->Apply(file_rows)).
#ifndef HARMONODE_BENCH_BENCHARGS_H
#define HARMONODE_BENCH_BENCHARGS_H

#include "bench/BenchSizes.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// Adds one run per table size, in array order; the benchmark reads the count back through
// state.range(0).
inline void time_step_rows(benchmark::internal::Benchmark* benchmark)
{
    for (const std::uint32_t row_count : kTimeStepRows) benchmark->Arg(row_count);
}

// At 1000000 rows, three columns of doubles take 24 MB.
inline void file_rows(benchmark::internal::Benchmark* benchmark)
{
    for (const std::uint32_t row_count : kFileRows) benchmark->Arg(row_count);
}

#endif

// BM_FreshTable: what the memory of a new N-row table costs before any byte of a file is
// read - Allocate, one write to every row, destruction. Every load pays it: the loaders
// fill a table they have just created, while BM_ReadWholeFile reads into memory that
// exists before timing.
#include "bench/BenchArgs.h"
#include "mdx/MDXData.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_FreshTable(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        auto* table = new CMDXData;
        if (!table->Allocate(row_count)) {
            delete table;
            return state.SkipWithError("no memory for the table");
        }
        for (std::uint32_t i = 0; i < row_count; ++i) {
            table->m_pdFrequency[i] = 1.0;
            table->m_pdAmplitude[i] = 2.0;
            table->m_pdPhase[i] = 3.0;
        }
        benchmark::DoNotOptimize(table->m_pdPhase);
        delete table;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * row_count);
}
BENCHMARK(BM_FreshTable)->Apply(file_rows)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// BM_TimeStep: the library's time step through a bare host; BM_SineSum: the same sum by a
// bare loop over the same rows at the same times.
#include "bench/BareHost.h"
#include "bench/BenchArgs.h"
#include "bench/BenchRows.h"
#include "bench/DataDirectory.h"
#include "bench/ModelLibrary.h"
#include "bench/SineSum.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_TimeStep(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    ModelLibrary library;
    if (!library.open()) {
        state.SkipWithError(library.error().c_str());
        return;
    }
    BareInstance instance(data_path(text_file_name(row_count)));
    if (!library.start(instance)) {
        state.SkipWithError(library.error().c_str());
        return;
    }
    StepClock clock;
    for (auto _ : state) {
        instance.time = clock.next();
        instance.installed.simulate(&instance);
    }
    // The step must have done the bare loop's work: the same value, bit for bit.
    instance.time = 1.25e-3;
    instance.installed.simulate(&instance);
    const bool same_sum = -instance.right_side[2] == sine_sum(make_bench_rows(row_count), 1.25e-3);
    instance.installed.close(&instance);
    if (!same_sum) state.SkipWithError("the time step and the bare sum disagree");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * row_count);
}
BENCHMARK(BM_TimeStep)->Apply(time_step_rows)->UseRealTime()->Unit(benchmark::kNanosecond);

void BM_SineSum(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    const BenchRows rows = make_bench_rows(row_count);
    StepClock clock;
    for (auto _ : state) {
        double value = sine_sum(rows, clock.next());
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * row_count);
}
BENCHMARK(BM_SineSum)->Apply(time_step_rows)->UseRealTime()->Unit(benchmark::kNanosecond);

}  // namespace

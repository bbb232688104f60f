// BM_TimeStep: the library's time step as a host drives it (the embedding layer on the
// library loaded at run time); BM_SineSum: the same sum by a bare loop over the same rows
// at the same times.
#include "bench/BenchArgs.h"
#include "bench/BenchRows.h"
#include "bench/DataDirectory.h"
#include "bench/SineSum.h"
#include "host/HarmonodeModel.h"
#include "hosts/embedding/ModelInstance.h"
#include "hosts/embedding/ModelLibrary.h"
#include "hosts/program_kit/HostError.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using embedding::InstanceOptions;
using embedding::library_beside_program;
using embedding::ModelInstance;
using embedding::ModelLibrary;
using embedding::StepInput;
using program_kit::HostError;

namespace {

void BM_TimeStep(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    try {
        const ModelLibrary library(library_beside_program());
        InstanceOptions options;
        options.ch = data_path(text_file_name(row_count));
        options.type = kKindVoltage;
        ModelInstance instance(library, options);
        StepClock clock;
        StepInput input;
        for (auto _ : state) {
            input.time = clock.next();
            benchmark::DoNotOptimize(instance.step(input));
        }
        // The step must have done the bare loop's work: the same value, bit for bit.
        input.time = 1.25e-3;
        const bool same_sum =
            instance.step(input).source_value == sine_sum(make_bench_rows(row_count), 1.25e-3);
        instance.close();
        if (!same_sum) state.SkipWithError("the time step and the bare sum disagree");
    } catch (const HostError& error) {
        state.SkipWithError(error.what());
    }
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

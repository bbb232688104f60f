// BM_CheckBinary8, BM_CheckBinary8TimeStep and BM_CheckLoadBinary8: the checker
// (check_mdx_file, as harmonode-mdx check and harmonode-sim run it) on a large 8-byte
// binary MDX file, and the library's load of that same file. The check streams the rows, so its
// time is set against the load's (goal: at most twice) and its memory is to stay bounded whatever
// the row count: the counter peak_resident_bytes is the highest resident memory above what the
// process held before, from the kernel's own peak (VmHWM), since the check asks for the library's
// table only to give it back untouched, which a count of allocations would take for memory held.
#include "bench/BenchRows.h"
#include "bench/BenchSizes.h"
#include "bench/DataDirectory.h"
#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/recording/RecordingHost.h"
#include "mdx/MDXData.h"
#include "plugin/MDXLoading.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>

using mdxfiles::check_mdx_file;
using mdxfiles::CheckOptions;
using mdxfiles::MdxCheckResult;
using recording::RecordingInstance;
using recording::Trace;

namespace {

// A line "NAME: N kB" of /proc/self/status in bytes; -1 when there is none.
double status_bytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(name) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return 1024.0 * std::stod(line.substr(prefix.size()));
        }
    }
    return -1.0;
}

// The peak resident memory while work runs, above the resident memory before; -1 where
// the kernel's peak cannot be reset (clear_refs 5).
double peak_resident_bytes(const std::function<void()>& work)
{
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (clear == nullptr) return -1.0;
    const bool reset = std::fputs("5", clear) >= 0;
    if (std::fclose(clear) != 0 || !reset) return -1.0;
    const double before = status_bytes("VmRSS");
    work();
    const double peak = status_bytes("VmHWM");
    return before < 0.0 || peak < 0.0 ? -1.0 : peak - before;
}

void apply_check_rows(benchmark::internal::Benchmark* benchmark)
{
    for (const std::uint32_t row_count : kCheckRows) benchmark->Arg(row_count);
}

// The figures of a benchmark measured once (Google Benchmark calls it several times).
double measured_once(const std::string& key, const std::function<double()>& measure)
{
    static std::map<std::string, double> measured;
    auto found = measured.find(key);
    if (found == measured.end()) found = measured.emplace(key, measure()).first;
    return found->second;
}

// The check as harmonode-mdx check runs it (no time step: the file is clean) or as
// harmonode-sim runs it with --dt 1e-4 (every row above 50 Hz x 100 is above the Nyquist
// frequency: 200 findings shown and the rest counted).
bool checked(const std::string& path, std::uint32_t row_count, bool with_time_step)
{
    CheckOptions options;
    if (with_time_step) options.time_step = 1e-4;
    const MdxCheckResult result = check_mdx_file(path, options);
    benchmark::DoNotOptimize(result.findings.data());
    return result.completed && result.row_count == row_count &&
           result.findings.empty() == !with_time_step;
}

void run_check(benchmark::State& state, const char* benchmark, bool with_time_step)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    const std::string path = data_path(binary8_file_name(row_count));
    for (auto _ : state) {
        if (!checked(path, row_count, with_time_step)) {
            return state.SkipWithError("the check did not find what the file holds");
        }
    }
    state.counters["peak_resident_bytes"] = measured_once(
        std::string(benchmark) + "/" + std::to_string(row_count),
        [&] { return peak_resident_bytes([&] { checked(path, row_count, with_time_step); }); });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * row_count);
}

void BM_CheckBinary8(benchmark::State& state)
{
    run_check(state, "BM_CheckBinary8", false);
}
BENCHMARK(BM_CheckBinary8)->Apply(apply_check_rows)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CheckBinary8TimeStep(benchmark::State& state)
{
    run_check(state, "BM_CheckBinary8TimeStep", true);
}
BENCHMARK(BM_CheckBinary8TimeStep)
    ->Apply(apply_check_rows)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// LoadMDXFile as the initialisation calls it, the table released again as the close
// callback does.
bool library_load(const std::string& path, std::uint32_t row_count)
{
    Trace trace;
    trace.set_on(false);
    RecordingInstance instance(trace);
    char name[260];
    if (path.size() >= sizeof name) return false;
    std::memcpy(name, path.c_str(), path.size() + 1);
    CMDXData* table = nullptr;
    const bool loaded = LoadMDXFile(&instance, name, &table) == 1;
    benchmark::DoNotOptimize(table);
    const bool complete = loaded && table != nullptr && table->m_nCount == row_count;
    delete table;
    return complete;
}

void BM_CheckLoadBinary8(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    const std::string path = data_path(binary8_file_name(row_count));
    for (auto _ : state) {
        if (!library_load(path, row_count)) return state.SkipWithError("the file was not loaded");
    }
    state.counters["peak_resident_bytes"] =
        measured_once("BM_CheckLoadBinary8/" + std::to_string(row_count),
                      [&] { return peak_resident_bytes([&] { library_load(path, row_count); }); });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * row_count);
}
BENCHMARK(BM_CheckLoadBinary8)
    ->Apply(apply_check_rows)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

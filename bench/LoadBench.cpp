// BM_LoadText and BM_LoadTextNaive: the loader and a plain getline/strtod loader on the same
// text MDX file. BM_LoadBinary8 and BM_ReadWholeFile: the loader on an 8-byte binary MDX
// file, and one read of that file into a buffer that exists before timing (the I/O floor).
#include "bench/BenchArgs.h"
#include "bench/BenchRows.h"
#include "bench/DataDirectory.h"
#include "bench/HeapCounter.h"
#include "bench/NaiveLoader.h"
#include "hosts/recording/RecordingHost.h"
#include "mdx/MDXData.h"
#include "plugin/MDXLoading.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using recording::RecordingInstance;
using recording::Trace;

namespace {

// One load into a fresh place for the table, which is released again (as the close
// callback does), so that every iteration pays for the table's memory.
template <typename Load>
bool load_and_release(Load&& load)
{
    CMDXData* table = nullptr;
    const bool loaded = load(&table);
    benchmark::DoNotOptimize(table);
    delete table;
    return loaded;
}

bool same_rows(const CMDXData& table, const BenchRows& rows)
{
    const std::size_t row_count = rows.frequency.size();
    if (table.m_nCount != row_count) return false;
    const std::size_t bytes = row_count * sizeof(double);
    return std::memcmp(table.m_pdFrequency, rows.frequency.data(), bytes) == 0 &&
           std::memcmp(table.m_pdAmplitude, rows.amplitude.data(), bytes) == 0 &&
           std::memcmp(table.m_pdPhase, rows.phase.data(), bytes) == 0;
}

// Runs a load into a table and checks that it holds the generated rows bit for bit.
template <typename Load>
bool check_rows(std::uint32_t row_count, Load&& load)
{
    CMDXData* table = nullptr;
    const bool loaded = load(&table);
    const bool same = loaded && table != nullptr && same_rows(*table, make_bench_rows(row_count));
    delete table;
    return same;
}

// The heap a load uses beyond its table (24 bytes a row), at its highest; -1 when this
// build cannot count.
template <typename Load>
double peak_extra_bytes(std::uint32_t row_count, Load&& load)
{
    if (!heap_counter_available()) return -1.0;
    heap_counter_start();
    load_and_release(load);
    const long long peak = heap_counter_stop();
    return static_cast<double>(peak - 24LL * row_count);
}

// What every load benchmark shares: timing, the memory counter and a check of the rows.
// Google Benchmark calls a benchmark several times while it settles the iteration count;
// the memory and the rows of a file are measured and checked on the first call only.
template <typename Load>
void run_load(benchmark::State& state, const char* benchmark, std::uint32_t row_count, Load&& load)
{
    for (auto _ : state) {
        if (!load_and_release(load)) {
            state.SkipWithError("the file was not loaded");
            return;
        }
    }
    struct Checked {
        double peak_extra_bytes;
        bool same_rows;
    };
    static std::map<std::string, Checked> checked;
    const std::string key = std::string(benchmark) + "/" + std::to_string(row_count);
    auto found = checked.find(key);
    if (found == checked.end()) {
        const double peak = peak_extra_bytes(row_count, load);
        found = checked.emplace(key, Checked{peak, check_rows(row_count, load)}).first;
    }
    state.counters["peak_extra_bytes"] = found->second.peak_extra_bytes;
    if (!found->second.same_rows) state.SkipWithError("the loaded rows differ from the file's");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * row_count);
}

// LoadMDXFile as the initialisation calls it, on a recording-host instance without a trace
// or a host directory: the name in a buffer of 260 characters that the loader rewrites in
// place.
class MDXFileLoad {
public:
    explicit MDXFileLoad(std::string path) : path_(std::move(path)) { trace_.set_on(false); }
    bool operator()(CMDXData** table)
    {
        char name[260];
        std::memcpy(name, path_.c_str(), path_.size() + 1);
        return LoadMDXFile(&instance_, name, table) == 1;
    }
    bool fits() const { return path_.size() < 260; }

private:
    std::string path_;
    Trace trace_;
    RecordingInstance instance_{trace_};
};

// LoadMDXFile on the generated file that file_name names for the benchmark's row count.
void run_mdx_file_load(benchmark::State& state, const char* benchmark,
                       std::string (*file_name)(std::uint32_t))
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    MDXFileLoad load(data_path(file_name(row_count)));
    if (!load.fits()) return state.SkipWithError("the data directory's name is too long");
    run_load(state, benchmark, row_count, load);
}

void BM_LoadText(benchmark::State& state)
{
    run_mdx_file_load(state, "BM_LoadText", &text_file_name);
}
BENCHMARK(BM_LoadText)->Apply(file_rows)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LoadTextNaive(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    const std::string path = data_path(text_file_name(row_count));
    run_load(state, "BM_LoadTextNaive", row_count, [&path](CMDXData** table) {
        *table = new CMDXData;
        return load_text_naive(path, **table);
    });
}
BENCHMARK(BM_LoadTextNaive)->Apply(file_rows)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LoadBinary8(benchmark::State& state)
{
    run_mdx_file_load(state, "BM_LoadBinary8", &binary8_file_name);
}
BENCHMARK(BM_LoadBinary8)->Apply(file_rows)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReadWholeFile(benchmark::State& state)
{
    const auto row_count = static_cast<std::uint32_t>(state.range(0));
    const std::string path = data_path(binary8_file_name(row_count));
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return state.SkipWithError("the file is missing");
    const auto size = static_cast<std::size_t>(status.st_size);
    // Page-aligned and touched before timing: the kernel copies into it at its best (a
    // destination 16 bytes into a page, where the C library puts large blocks, copies
    // about three times slower on this kind of machine).
    const std::size_t kPage = 4096;
    const std::unique_ptr<char, void (*)(void*)> buffer(
        static_cast<char*>(std::aligned_alloc(kPage, (size + kPage - 1) / kPage * kPage)),
        &std::free);
    if (!buffer) return state.SkipWithError("no memory for the buffer");
    std::memset(buffer.get(), 0, size);
    for (auto _ : state) {
        const int file = ::open(path.c_str(), O_RDONLY);
        const ssize_t got = ::read(file, buffer.get(), size);
        ::close(file);
        if (got != static_cast<ssize_t>(size)) return state.SkipWithError("short read");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadWholeFile)->Apply(file_rows)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

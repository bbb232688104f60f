// BM_ChannelFiles: the file names of a fit of N channels (fit --all-columns), each checked
// against the others as the file system compares them: a sorted map, so N log N (50,000
// channels took 4.1 s, 200,000 46 s, when each name was compared with every other).
#include "hosts/mdxtool/ChannelFiles.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using mdxfiles::MdxFormat;
using mdxtool::channel_files;

namespace {

void BM_ChannelFiles(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> channels;
    for (std::size_t k = 0; k < count; ++k) channels.push_back("channel " + std::to_string(k));
    for (auto _ : state) {
        const std::vector<std::string> files =
            channel_files("run.mdx", MdxFormat::text, channels, "many.csv", count);
        benchmark::DoNotOptimize(files.data());
    }
    state.counters["channels"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(BM_ChannelFiles)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

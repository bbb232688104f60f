// harmonode-bench --data=DIR [Google Benchmark flags]: the benchmarks over the MDX files
// that harmonode-bench-data wrote into DIR.
#include "bench/DataDirectory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--data=", 7) == 0) {
            set_data_directory(argv[i] + 7);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (data_directory().empty()) {
        std::fprintf(stderr,
                     "harmonode-bench: --data=DIR names the directory of the MDX files "
                     "(written by harmonode-bench-data DIR)\n");
        return 2;
    }
    benchmark::AddCustomContext("data_directory", data_directory());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

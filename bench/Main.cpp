// harmonode-bench --data=DIR [Google Benchmark flags]: the benchmarks over the MDX files
// that harmonode-bench-data wrote into DIR.
#include "bench/DataDirectory.h"

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The C library's allocator would, after the first large table is released, keep later
// tables in memory it already has, so that which iteration pays for fresh pages depended
// on the history of the heap. Fixed thresholds give every large array fresh memory from
// the system, as a host process that loads a file once gets it.
const char* pin_allocator()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    return "glibc, arrays of 128 KiB and more fresh from the system (mmap)";
#else
    return "the C library's default";
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    const char* allocator = pin_allocator();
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
    benchmark::AddCustomContext("allocator", allocator);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

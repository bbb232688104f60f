// BM_Fit: harmonode-mdx fit on a CSV file of N samples as the command runs it: the file read
// and parsed, the fundamental estimated and refined, 50 harmonics taken by FFTW, the MDX
// text file written (whole, beside and renamed). Compared in bench/report.py with numpy
// doing loadtxt and rfft on the same file (bench/numpy_fit.py).
#include "bench/BenchWaveform.h"
#include "bench/DataDirectory.h"
#include "hosts/common/HostError.h"
#include "hosts/mdxtool/HarmonicFit.h"
#include "hosts/mdxtool/MdxWriter.h"
#include "hosts/mdxtool/Waveform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

void BM_Fit(benchmark::State& state)
{
    const auto samples = static_cast<std::uint32_t>(state.range(0));
    const std::string input = data_path(waveform_file_name(samples));
    const std::string output = data_path("fit_" + std::to_string(samples) + ".mdx");
    double f0 = 0.0;
    std::size_t rows = 0;
    try {
        for (auto _ : state) {
            const Waveform wave = read_waveform_file(input, "");
            const FitResult fit = fit_waveform(wave, FitRequest{});
            write_mdx(output, fit.rows, MdxFormat::text);
            f0 = fit.f0;
            rows = fit.rows.size();
            benchmark::DoNotOptimize(rows);
        }
    } catch (const HostError& error) {
        return state.SkipWithError(error.what());
    }
    std::remove(output.c_str());
    // The work must be the fit the file holds: 50 Hz, DC and 50 harmonics.
    if (std::fabs(f0 - 50.0) > 1e-9 * 50.0 || rows != 51) {
        return state.SkipWithError("the fit did not find the file's series");
    }
    state.counters["samples"] = samples;
}
BENCHMARK(BM_Fit)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const std::uint32_t samples : kWaveformSamples) b->Arg(samples);
    })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

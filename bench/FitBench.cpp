// BM_Fit, BM_FitPartPeriods, BM_FitNonUniform: harmonode-mdx fit on a CSV file of N samples
// as the command runs it: the file read and parsed, the fundamental estimated and refined,
// 50 harmonics taken, the residual, the fit's findings (lines between the harmonics, energy
// above the last row, ...), the MDX text file written (whole, beside and renamed).
// One benchmark for each of the fit's ways to the harmonics: whole periods on the sample
// grid (one FFT), a record of no whole number of periods (the Hann sums), non-uniform
// samples (the cubic spline). Compared in bench/report.py with numpy reading the same file
// and taking rfft (bench/numpy_fit.py).
#include "bench/BenchWaveform.h"
#include "bench/DataDirectory.h"
#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/spectrum/FitDiagnostics.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "hosts/waveform/Waveform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using mdxfiles::MdxFormat;
using mdxfiles::write_mdx;
using program_kit::HostError;
using spectrum::fit_with_findings;
using spectrum::FitMethod;
using spectrum::FitRequest;
using spectrum::FitResult;
using waveform::read_waveform_file;
using waveform::Waveform;

namespace {

void run_fit(benchmark::State& state, WaveformShape shape, FitMethod method)
{
    const auto samples = static_cast<std::uint32_t>(state.range(0));
    const std::string input = data_path(waveform_file_name(shape, samples));
    const std::string output = data_path("fit_" + waveform_file_name(shape, samples) + ".mdx");
    FitResult fit;
    try {
        for (auto _ : state) {
            const Waveform wave = read_waveform_file(input, "");
            fit = fit_with_findings(wave, FitRequest{}).fit;
            write_mdx(output, fit.rows, MdxFormat::text);
            benchmark::DoNotOptimize(fit.rows.data());
        }
    } catch (const HostError& error) {
        return state.SkipWithError(error.what());
    }
    std::remove(output.c_str());
    // The work must be the fit the file holds: its f0, DC and 50 harmonics, the way meant.
    const double f0 = waveform_f0(shape);
    if (std::fabs(fit.f0 - f0) > 1e-7 * f0 || fit.rows.size() != 51 || fit.method != method) {
        return state.SkipWithError("the fit did not find the file's series the way meant");
    }
    state.counters["samples"] = samples;
}

void BM_Fit(benchmark::State& state)
{
    run_fit(state, WaveformShape::whole_periods, FitMethod::sample_grid);
}

void BM_FitPartPeriods(benchmark::State& state)
{
    run_fit(state, WaveformShape::part_periods, FitMethod::hann_window);
}

void BM_FitNonUniform(benchmark::State& state)
{
    run_fit(state, WaveformShape::non_uniform, FitMethod::resampled);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (const std::uint32_t samples : kWaveformSamples) b->Arg(samples);
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Fit)->Apply(sizes);
BENCHMARK(BM_FitPartPeriods)->Apply(sizes);
BENCHMARK(BM_FitNonUniform)->Apply(sizes);

}  // namespace

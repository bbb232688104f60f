/*
 * Writes a 0.2 s wave as CSV, one line per sample. The shape decides two things separately:
 * sample_time sets the spacing of the samples and waveform_f0 the fundamental, while the harmonic
 * content is the same for each shape.
 */
#include "bench/BenchWaveform.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
constexpr double kDuration = 0.2;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Time of sample n. The simulator's step varies by half its mean either way over 37 waves
// of the record, as ngspice's does around the edges of a rectifier's current.
double sample_time(WaveformShape shape, std::uint32_t n, std::uint32_t samples)
{
    // The end point is left out: 100000 samples are 2 us apart and the last lies at 0.199998 s.
    if (shape != WaveformShape::non_uniform) return n * (kDuration / samples);
    constexpr double kWaves = 37.0, kDepth = 0.5;
    // Here x runs from 0 to 1 with both ends included, so at least two samples are needed.
    const double x = static_cast<double>(n) / (samples - 1);
    // The slope in x is 1 + 0.5 * cos(...), between 0.5 and 1.5, so time keeps increasing.
    return kDuration * (x + kDepth * std::sin(kTwoPi * kWaves * x) / (kTwoPi * kWaves));
}
}  // namespace

double waveform_f0(WaveformShape shape)
{
    return shape == WaveformShape::part_periods ? 49.873 : 50.0;
}

std::string waveform_file_name(WaveformShape shape, std::uint32_t samples)
{
    const char* prefix = shape == WaveformShape::whole_periods  ? "waveform_"
                         : shape == WaveformShape::part_periods ? "waveform_part_"
                                                                : "waveform_spice_";
    return prefix + std::to_string(samples) + ".csv";
}

bool write_waveform_csv(const std::string& path, WaveformShape shape, std::uint32_t samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fputs("time,EMF\n", file);
    const double f0 = waveform_f0(shape);
    for (std::uint32_t n = 0; n < samples; ++n) {
        const double t = sample_time(shape, n, samples);
        double value = 2.0;
        // Amplitudes fall with h squared: 325 at h = 1, about 36.1 at h = 3.
        for (int h = 1; h <= 15; h += 2)
            value += 325.0 / (h * h) * std::sin(kTwoPi * f0 * h * t + 0.1 * h);
        std::fprintf(file, "%.17g,%.17g\n", t, value);
    }
    return std::fclose(file) == 0;
}

#include "bench/BenchWaveform.h"

#include <cmath>
#include <cstdio>
#include <numbers>

std::string waveform_file_name(std::uint32_t samples)
{
    return "waveform_" + std::to_string(samples) + ".csv";
}

bool write_waveform_csv(const std::string& path, std::uint32_t samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fputs("time,EMF\n", file);
    const double step = 0.2 / samples;  // 10 periods of 50 Hz
    for (std::uint32_t n = 0; n < samples; ++n) {
        const double t = n * step;
        double value = 2.0;
        for (int h = 1; h <= 15; h += 2)
            value += 325.0 / (h * h) * std::sin(2 * std::numbers::pi * 50.0 * h * t + 0.1 * h);
        std::fprintf(file, "%.17g,%.17g\n", t, value);
    }
    return std::fclose(file) == 0;
}

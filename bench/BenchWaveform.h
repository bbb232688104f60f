// The sampled waveforms the fit's benchmarks read: CSV files as harmonode-sim and ngspice
// runs turned into CSV give them (header "time,EMF", %.17g), a wave with odd harmonics,
// in the three shapes that take the fit's three ways to the harmonics.
#ifndef HARMONODE_BENCH_BENCHWAVEFORM_H
#define HARMONODE_BENCH_BENCHWAVEFORM_H

#include <cstdint>
#include <string>

enum class WaveformShape {
    whole_periods,  // 50 Hz, 10 whole periods on the sample grid: one FFT
    part_periods,   // 49.873 Hz over 0.2 s (9.97 periods), uniform: the Hann sums
    non_uniform,    // 50 Hz over 0.2 s at a varying time step (a simulator's): the spline
};

inline constexpr WaveformShape kWaveformShapes[] = {
    WaveformShape::whole_periods, WaveformShape::part_periods, WaveformShape::non_uniform};

// Sample counts of the fit's benchmarks; the data generator writes a file for each shape.
inline constexpr std::uint32_t kWaveformSamples[] = {100000, 1000000, 10000000};

// The header lines of the CSV file (what numpy.loadtxt skips).
inline constexpr int kWaveformHeaderLines = 1;

// The fundamental of the shape's wave.
double waveform_f0(WaveformShape shape);

std::string waveform_file_name(WaveformShape shape, std::uint32_t samples);

// Writes the CSV file; false when it cannot be written.
bool write_waveform_csv(const std::string& path, WaveformShape shape, std::uint32_t samples);

#endif

// The sampled waveforms the fit's benchmark reads: CSV files as harmonode-sim writes them
// (header "time,EMF", %.17g), a 50 Hz wave with its odd harmonics over 10 whole periods.
#ifndef HARMONODE_BENCH_BENCHWAVEFORM_H
#define HARMONODE_BENCH_BENCHWAVEFORM_H

#include <cstdint>
#include <string>

// Sample counts of the fit's benchmark; the data generator writes a file for each.
inline constexpr std::uint32_t kWaveformSamples[] = {100000, 1000000};

// The header lines of the CSV file (what numpy.loadtxt skips).
inline constexpr int kWaveformHeaderLines = 1;

std::string waveform_file_name(std::uint32_t samples);

// Writes the CSV file; false when it cannot be written.
bool write_waveform_csv(const std::string& path, std::uint32_t samples);

#endif

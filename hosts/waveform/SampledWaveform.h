// A sampled waveform as the fit takes it, one channel or several on one time axis, whatever
// file it came from (Waveform.h reads them from files; ChannelChoice.h says which channels).
#ifndef HARMONODE_HOSTS_WAVEFORM_SAMPLEDWAVEFORM_H
#define HARMONODE_HOSTS_WAVEFORM_SAMPLEDWAVEFORM_H

#include <cstddef>
#include <string>
#include <vector>

namespace waveform {

struct Waveform {
    std::vector<double> time;     // seconds (or the unit of the file's time column)
    std::vector<double> value;    // the chosen column or channel
    std::string value_name;       // the column's header name, or "column N" / "channel N"
    std::string value_unit = {};  // its unit where the file names one (COMTRADE's uu)
};

// Several channels sampled at the same times: a table's value columns, a WAV file's
// channels. The fit makes one series of each.
struct WaveformChannel {
    std::string name;  // as Waveform::value_name
    std::vector<double> values;
    std::vector<double> time;  // its own times where it lacks samples; empty: the common ones
    std::string unit = {};     // as Waveform::value_unit
};

struct MultiChannelWaveform {
    std::vector<double> time;
    std::vector<WaveformChannel> channels;
    double line_frequency = 0.0;  // the nominal frequency the file names (COMTRADE's lf; 0: none)
    std::vector<std::string> warnings = {};  // what the reader found ("file: what"), to print
};

// One channel as a waveform of its own: its values moved out of wave, the times copied,
// or moved with the last channel (so that one channel costs no copy).
Waveform take_channel(MultiChannelWaveform& wave, std::size_t channel);

// The fewest samples a waveform may have.
inline constexpr std::size_t kWaveformMinimumSamples = 4;

}  // namespace waveform

#endif

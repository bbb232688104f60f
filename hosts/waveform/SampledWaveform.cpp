#include "hosts/waveform/SampledWaveform.h"

#include <utility>

namespace waveform {

Waveform take_channel(MultiChannelWaveform& wave, std::size_t channel)
{
    WaveformChannel& taken = wave.channels[channel];
    if (!taken.time.empty())
        return {std::move(taken.time), std::move(taken.values), taken.name, taken.unit};
    return {channel + 1 == wave.channels.size() ? std::move(wave.time) : wave.time,
            std::move(taken.values), taken.name, taken.unit};
}

}  // namespace waveform

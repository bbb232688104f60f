// WAV files as waveforms, read by libsndfile from the bytes in memory. Before libsndfile
// sees them the RIFF chunks are walked, since libsndfile reads a file that is cut short
// inside its data as a shorter recording without a word.
#ifndef HARMONODE_HOSTS_WAVEFORM_WAVWAVEFORM_H
#define HARMONODE_HOSTS_WAVEFORM_WAVWAVEFORM_H

#include "hosts/waveform/ChannelChoice.h"
#include "hosts/waveform/SampledWaveform.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace waveform {

// True when the bytes begin as a WAV file does ("RIFF" or "RF64", then "WAVE").
bool looks_like_wav(std::string_view bytes);

// The samples of one channel ("" the first, "N" the Nth from 1) at times n / sample rate,
// in libsndfile's scale (integer formats to [-1, 1)). Throws RecordError
// "file: ..." for a file cut short, a channel that is not there, or what libsndfile refuses.
Waveform read_wav_waveform(std::string_view bytes, const std::string& file_name,
                           const std::string& channel);
// The channels choice names, as --column values ("1" the first), checked as
// read_wav_channels checks them, without reading a sample.
std::vector<std::string> wav_channel_columns(std::string_view bytes, const std::string& file_name,
                                             const ChannelChoice& choice);
// The frames the file holds, as its header tells them (0 for none), without reading one.
std::size_t wav_frame_count(std::string_view bytes, const std::string& file_name);
// The channels choice names the same way (with choice.all every channel), each once.
MultiChannelWaveform read_wav_channels(std::string_view bytes, const std::string& file_name,
                                       const ChannelChoice& choice);
// One channel ("" the first, "N" the Nth) into wave, as read_wav_waveform reads it; wave
// empty, or as this made it of the same bytes before (another channel, or the same one):
// its times are kept as they are, and its arrays take the samples without being made anew
// (a fresh array pays a page fault every 4 KiB).
void read_wav_channel_into(std::string_view bytes, const std::string& file_name,
                           const std::string& channel, Waveform& wave);

}  // namespace waveform

#endif

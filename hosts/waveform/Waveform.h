// A sampled waveform as the fit reads it: strictly increasing times and finite values.
// Read from an oscilloscope's CSV export, a harmonode-sim or harmonode-spice CSV, ngspice's
// wrdata output (all text tables of a time column and value columns, NumberTable.h), a
// WAV file (by libsndfile, WavWaveform.h) or a COMTRADE record (ComtradeRecord.h).
#ifndef HARMONODE_HOSTS_WAVEFORM_WAVEFORM_H
#define HARMONODE_HOSTS_WAVEFORM_WAVEFORM_H

#include "hosts/waveform/ChannelChoice.h"
#include "hosts/waveform/SampledWaveform.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace waveform {

// Reads a text table's waveform: the first column of numbers is the time (text columns are
// skipped), the value column is chosen by column: "" the one after the time, a number N
// the Nth column counted from 1 (text columns counted too), or a name of the header line
// (case does not matter). Throws RecordError "file:line: ..." for anything it
// can not take.
Waveform read_text_waveform(std::string_view text, const std::string& file_name,
                            const std::string& column);
// The same for the channels choice names; two of them naming one column is an error.
MultiChannelWaveform read_text_channels(std::string_view text, const std::string& file_name,
                                        const ChannelChoice& choice);

// Reads the file at path: a COMTRADE record when path is a .cfg or a .dat with a .cfg beside
// it (column: its analog channel, "" the first, N the Nth, or a ch_id; values on the side
// scale asks for), a WAV file when it begins with a RIFF/WAVE header, a text table
// otherwise; for a WAV file column chooses the channel ("" the first, N the Nth).
Waveform read_waveform_file(const std::string& path, const std::string& column,
                            ComtradeScale scale = ComtradeScale::secondary);
// The file's channels that choice names, as read_waveform_file reads one (which prints the
// reader's warnings; here they are in MultiChannelWaveform::warnings). A COMTRADE channel
// with missing samples has times of its own (WaveformChannel::time).
MultiChannelWaveform read_waveform_channels(const std::string& path, const ChannelChoice& choice);

// The same channels handed on one at a time: first what the record says before them (their
// names, its line frequency, its reader's warnings), then each channel as a waveform of its
// own, in order. A WAV file's channels are read one at a time, each
// after the one before was handed on, so that a long recording holds one channel and its
// times, not all (a 10-minute stereo recording at 48 kHz: 230 MB a channel). The visitor
// may take a channel's waveform (move it away); what it leaves of it untouched (a WAV
// file's times and arrays) takes the next channel.
struct RecordOverview {
    std::vector<std::string> names;
    double line_frequency = 0.0;             // as MultiChannelWaveform::line_frequency
    std::vector<std::string> warnings = {};  // as MultiChannelWaveform::warnings
    // Each channel's samples where the file's header tells them before any is read (a WAV
    // file's frames); else 0.
    std::size_t samples = 0;
};
struct WaveformChannelVisitor {
    std::function<void(const RecordOverview& record)> record;
    std::function<void(std::size_t index, Waveform& channel)> channel;
};
void visit_waveform_channels(const std::string& path, const ChannelChoice& choice,
                             const WaveformChannelVisitor& visitor);

}  // namespace waveform

#endif

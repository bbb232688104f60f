// A COMTRADE record (IEEE C37.111 of 1991, 1999 and 2013) as the fit reads it: the time axis
// and every analog channel's values a*x+b, on the primary or the secondary side of the
// instrument transformers. The .cfg (ComtradeConfig.h) says how to read the .dat
// (ComtradeData.h).
#ifndef HARMONODE_HOSTS_WAVEFORM_COMTRADERECORD_H
#define HARMONODE_HOSTS_WAVEFORM_COMTRADERECORD_H

#include "hosts/waveform/ComtradeConfig.h"
#include "hosts/waveform/SampledWaveform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace waveform {

struct ComtradeChannel {
    std::string name;  // ch_id
    std::string phase;
    std::string unit;
    std::vector<double> values;  // per sample; NaN where the .dat holds the missing-value code
};

struct ComtradeRecord {
    std::vector<double> time;  // seconds, strictly increasing (see read_comtrade)
    std::vector<ComtradeChannel> analog;
    std::vector<std::string> warnings;  // "file: what", for the program to print
    double line_frequency = 0.0;        // the .cfg's lf (0: not given)
};

// The times: the sample rates of the .cfg from 0 at the first sample, piecewise when it has
// several (each sample one period of its own rate after the one before), or the time stamps
// times timemult (microseconds) as they are when nrates is 0. wanted is primary or secondary. The
// values: a*x+b on the side the .cfg's P or S names, turned to the wanted side by the ratio
// primary/secondary (primary = secondary * ratio); a channel without P or S (1991) is taken as it
// is unless primary is wanted, which it refuses. Throws RecordError "file.cfg:line: ..."
// or "file.dat: sample N: ...".
ComtradeRecord read_comtrade(std::string_view config_text, const std::string& config_name,
                             std::string_view data_bytes, const std::string& data_name,
                             ComtradeScale wanted);

// The .cfg and the .dat of a record.
struct ComtradeFiles {
    std::string config;
    std::string data;
};

// The record's files when path names one: a .cfg (any case), whose .dat beside it must
// exist, or a .dat with a .cfg beside it, or a .cff (both the same file: the 2013 single-file
// form, ComtradeCombined.h). None for anything else (a .dat alone is a table).
std::optional<ComtradeFiles> comtrade_files(const std::string& path);

// Reads both files (bounded as waveforms are).
ComtradeRecord read_comtrade_files(const ComtradeFiles& files, ComtradeScale wanted);

// One channel as a waveform: column "" the first analog channel, N the Nth analog channel
// counted from 1, or a ch_id (case does not matter). Samples whose value is missing are left
// out, with a warning added to warnings. Throws RecordError "file: ..." for a
// channel that is not there or fewer than kWaveformMinimumSamples samples with values.
Waveform comtrade_waveform(const ComtradeRecord& record, const std::string& file_name,
                           const std::string& column, std::vector<std::string>& warnings);

}  // namespace waveform

#endif

// The data file (.dat) of a COMTRADE record: one record per sample, the sample number, the
// time stamp, the analog channels' stored numbers x, then the digital channels.
//   ASCII     lines of comma-separated fields; a blank analog field is a missing value, and
//             in a 1999 file 99999 too
//   BINARY    little-endian uint32 sample number and time stamp, int16 per analog channel,
//             a uint16 word per 16 digital channels; -32768 (0x8000) is a missing value
//   BINARY32  the same with int32 analog values; 0x80000000 is a missing value
//   FLOAT32   the same with IEEE single analog values; a NaN or infinity is refused
// A binary time stamp 0xFFFFFFFF, a blank ASCII one, is missing.
#ifndef HARMONODE_HOSTS_WAVEFORM_COMTRADEDATA_H
#define HARMONODE_HOSTS_WAVEFORM_COMTRADEDATA_H

#include "hosts/waveform/ComtradeConfig.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace waveform {

struct ComtradeData {
    std::vector<double> stamps;               // per sample; NaN where missing
    std::vector<std::vector<double>> stored;  // per analog channel, per sample; NaN: missing
    std::size_t sample_count() const { return stamps.size(); }
};

// Reads the samples 1 to the .cfg's endsamp (all of them when it names none). Throws
// RecordError "file: sample N: what is wrong" ("file:line: sample N: ..." for
// ASCII) for a record that cannot be read, and "file: ..." for fewer samples than endsamp;
// more samples than endsamp are left out with a warning added to warnings.
ComtradeData read_comtrade_data(std::string_view bytes, const std::string& file_name,
                                const ComtradeConfig& config, const std::string& config_name,
                                std::vector<std::string>& warnings);

}  // namespace waveform

#endif

// A file named .dat with no .cfg beside it: a COMTRADE record's data without the
// configuration that says what its columns are (times, scaling, channels), unless it is
// one of the tables of times and values a host of ours writes under any name: a
// harmonode-sim or harmonode-spice CSV (its header's first column "time") or ngspice's
// wrdata output (blank-separated pairs of columns, each pair's time the first's).
#ifndef HARMONODE_HOSTS_WAVEFORM_DATAWITHOUTCONFIG_H
#define HARMONODE_HOSTS_WAVEFORM_DATAWITHOUTCONFIG_H

#include <string>
#include <string_view>

namespace waveform {

// Throws RecordError (RecordProblem::unreadable) "PATH: a COMTRADE data file without its
// configuration: CFG is not there ..." when path ends in .dat (in any case) and its text is
// no table of a host (above); the caller has already looked for the .cfg beside it.
void refuse_data_without_config(const std::string& path, std::string_view text);

}  // namespace waveform

#endif

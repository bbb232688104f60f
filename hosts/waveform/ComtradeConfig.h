// The configuration file (.cfg) of a COMTRADE record (IEEE C37.111 of 1991, 1999 and 2013):
// what its data file (.dat) holds and how to turn the stored numbers into values.
//
// Lines, fields separated by commas (CR LF or LF line ends, blanks around a field ignored):
//   station_name,rec_dev_id[,rev_year]       no rev_year: a 1991 file
//   TT,##A,##D                               channels in all, analog, digital
//   An,ch_id,ph,ccbm,uu,a,b,skew,min,max[,primary,secondary,PS]   one per analog channel
//   Dn,ch_id,...                             one per digital channel (read past)
//   lf                                       line frequency
//   nrates, then samp,endsamp per rate       (nrates 0: one line "0,endsamp", time stamps)
//   start date,time; trigger date,time
//   ft                                       ASCII, BINARY, BINARY32 or FLOAT32
//   [timemult]                               1999 and 2013; 1 when absent
//   2013 adds time_code,local_code and tmq_code,leapsec, which are read past.
#ifndef HARMONODE_HOSTS_WAVEFORM_COMTRADECONFIG_H
#define HARMONODE_HOSTS_WAVEFORM_COMTRADECONFIG_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace waveform {

enum class ComtradeDataFormat { ascii, binary16, binary32, float32 };

// Which side of the instrument transformers a channel's values a*x+b are.
enum class ComtradeScale { primary, secondary, unknown };

struct ComtradeAnalogChannel {
    std::string name;  // ch_id, blanks inside kept
    std::string phase;
    std::string unit;
    double a = 1.0;
    double b = 0.0;
    double min = 0.0;  // the range of the stored numbers x (min >= max: not given)
    double max = 0.0;
    double primary = 0.0;    // the primary side of the transformer ratio (0: not given)
    double secondary = 0.0;  // the secondary side (0: not given)
    ComtradeScale scale = ComtradeScale::unknown;  // what a*x+b gives ("P" or "S")
    std::size_t line = 0;                          // its line in the .cfg, for messages
};

struct ComtradeRate {
    double samp = 0.0;          // samples per second (0: the time stamps give the times)
    std::uint64_t endsamp = 0;  // the last sample number at this rate
};

struct ComtradeConfig {
    int revision = 1991;  // rev_year
    std::vector<ComtradeAnalogChannel> analog;
    std::size_t digital_count = 0;
    double line_frequency = 0.0;
    std::vector<ComtradeRate> rates;  // none: nrates 0 and no samp,endsamp line
    bool time_stamps = false;         // the times come from the time stamps (nrates 0, samp 0)
    std::uint64_t endsamp = 0;        // the last sample number the .cfg names (0: not named)
    std::size_t rates_line = 0;       // the line of nrates, for messages
    ComtradeDataFormat format = ComtradeDataFormat::ascii;
    double timemult = 1.0;  // a time stamp times timemult is microseconds
};

// Reads the .cfg text. Throws RecordError "file:line: what is wrong".
ComtradeConfig read_comtrade_config(std::string_view text, const std::string& file_name);

}  // namespace waveform

#endif

// COMTRADE records written by the rules of IEEE C37.111 for the reader's tests: the .cfg text
// (1991, 1999 or 2013) and the .dat bytes in each of the four data formats.
#ifndef HARMONODE_TESTS_WAVEFORM_COMTRADEWRITER_H
#define HARMONODE_TESTS_WAVEFORM_COMTRADEWRITER_H

#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/waveform/ComtradeConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ComtradeChannelPlan {
    std::string name;
    double a = 1.0;
    double b = 0.0;
    double primary = 1.0;
    double secondary = 1.0;
    char side = 'S';  // P, S, or 0 for a 1991 line without primary, secondary and PS
};

struct ComtradePlan {
    int revision = 1999;  // 1991 leaves out rev_year and timemult, 2013 adds its two lines
    waveform::ComtradeDataFormat format = waveform::ComtradeDataFormat::ascii;
    std::vector<ComtradeChannelPlan> channels;
    std::size_t digital = 0;
    std::vector<std::pair<double, std::uint64_t>> rates;  // samp,endsamp; none: nrates 0
    double timemult = 1.0;
    std::vector<std::uint32_t> stamps;        // per sample (0xFFFFFFFF: missing)
    std::vector<std::vector<double>> stored;  // per sample, per channel; NaN: missing
    bool crlf = false;
    double line_frequency = 50.0;
    double min = -2147483647.0;  // every channel's range of stored numbers
    double max = 2147483647.0;
};

std::string comtrade_cfg_text(const ComtradePlan& plan);
std::string comtrade_dat_bytes(const ComtradePlan& plan);

// The stored numbers x that hold the values v of one channel: v = a*x + b, rounded to whole
// numbers for every format but FLOAT32.
std::vector<double> stored_numbers(const std::vector<double>& values, double a, double b,
                                   waveform::ComtradeDataFormat format);

#endif

// fuzz_comtrade: the input is a COMTRADE record for the reader fit uses, its .cfg text and
// its .dat bytes separated by the first line "%%" ("\n%%\n").
//
// The input's first byte chooses the options: bit 0 the primary side (else the secondary),
// bits 1 and 2 the channel ("", "2", "Ia", the name "x"). The rest is the record; without
// the separator it is all .cfg and the .dat is empty.
//
// Oracle, on every input: the reader either gives a record that holds what it promises or
// throws RecordError, which fit tells in one line that begins with the name of one of the
// two files (no other exception leaves it). A record: times finite and strictly increasing, each
// analog channel's values as many as the times, each finite or NaN (missing). A channel as a
// waveform: as many times as values, at least 4, strictly increasing, all finite.
#include "fuzz/FuzzSupport.h"
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/waveform/ComtradeRecord.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using mdxtool::record_refusal;
using program_kit::HostError;
using program_kit::kExitUsage;
using waveform::comtrade_waveform;
using waveform::ComtradeChannel;
using waveform::ComtradeRecord;
using waveform::ComtradeScale;
using waveform::kWaveformMinimumSamples;
using waveform::read_comtrade;
using waveform::RecordError;
using waveform::Waveform;

namespace {

const std::string kConfigName = "fuzz.cfg";
const std::string kDataName = "fuzz.dat";

void expect_one_line_about_a_file(const HostError& error)
{
    const std::string message = error.what();
    FUZZ_EXPECT(message.rfind(kConfigName, 0) == 0 || message.rfind(kDataName, 0) == 0);
    FUZZ_EXPECT(message.find('\n') == std::string::npos);
    FUZZ_EXPECT(message.size() > kConfigName.size() + 2);
    FUZZ_EXPECT(error.status() == kExitUsage);
}

void check_record(const ComtradeRecord& record)
{
    for (std::size_t n = 0; n < record.time.size(); ++n) {
        FUZZ_EXPECT(std::isfinite(record.time[n]));
        FUZZ_EXPECT(n == 0 || record.time[n] > record.time[n - 1]);
    }
    for (const ComtradeChannel& channel : record.analog) {
        FUZZ_EXPECT(channel.values.size() == record.time.size());
        for (const double value : channel.values) {
            FUZZ_EXPECT(std::isfinite(value) || std::isnan(value));
        }
    }
}

void check_waveform(const Waveform& wave)
{
    FUZZ_EXPECT(wave.time.size() == wave.value.size());
    FUZZ_EXPECT(wave.time.size() >= kWaveformMinimumSamples);
    for (std::size_t i = 0; i < wave.time.size(); ++i) {
        FUZZ_EXPECT(std::isfinite(wave.time[i]) && std::isfinite(wave.value[i]));
        FUZZ_EXPECT(i == 0 || wave.time[i] > wave.time[i - 1]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t selector = size > 0 ? data[0] : 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                                size > 0 ? size - 1 : 0);
    const std::size_t separator = body.find("\n%%\n");
    const std::string_view config = body.substr(0, separator);
    const std::string_view bytes =
        separator == std::string_view::npos ? std::string_view() : body.substr(separator + 4);
    static const char* const kColumns[4] = {"", "2", "Ia", "x"};
    const ComtradeScale scale = (selector & 1) ? ComtradeScale::primary : ComtradeScale::secondary;
    try {
        ComtradeRecord record = read_comtrade(config, kConfigName, bytes, kDataName, scale);
        check_record(record);
        check_waveform(
            comtrade_waveform(record, kConfigName, kColumns[(selector >> 1) & 3], record.warnings));
        for (const std::string& warning : record.warnings) {
            FUZZ_EXPECT(warning.rfind(kConfigName, 0) == 0 || warning.rfind(kDataName, 0) == 0);
            FUZZ_EXPECT(warning.find('\n') == std::string::npos);
        }
    } catch (const RecordError& error) {
        expect_one_line_about_a_file(record_refusal(error));
    } catch (const HostError& error) {
        expect_one_line_about_a_file(error);
    }
    return 0;
}

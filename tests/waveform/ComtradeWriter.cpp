#include "tests/waveform/ComtradeWriter.h"

#include "hosts/program_kit/NumberText.h"

#include <cmath>
#include <cstring>

using program_kit::round_trip_text;
using waveform::ComtradeDataFormat;

namespace {

void put_little_endian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t stored_bits(double x, ComtradeDataFormat format)
{
    if (format == ComtradeDataFormat::float32) {
        const float value = static_cast<float>(x);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    if (std::isnan(x)) return format == ComtradeDataFormat::binary16 ? 0x8000u : 0x80000000u;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(x));
}

}  // namespace

std::string comtrade_cfg_text(const ComtradePlan& plan)
{
    const std::string end = plan.crlf ? "\r\n" : "\n";
    std::string text = "Test station,Recorder 1";
    if (plan.revision != 1991) text += "," + std::to_string(plan.revision);
    text += end + std::to_string(plan.channels.size() + plan.digital) + "," +
            std::to_string(plan.channels.size()) + "A," + std::to_string(plan.digital) + "D" + end;
    for (std::size_t c = 0; c < plan.channels.size(); ++c) {
        const ComtradeChannelPlan& channel = plan.channels[c];
        text += std::to_string(c + 1) + "," + channel.name + ",A,,V," + round_trip_text(channel.a) +
                "," + round_trip_text(channel.b) + ",0," + round_trip_text(plan.min) + "," +
                round_trip_text(plan.max);
        if (channel.side != 0) {
            text += "," + round_trip_text(channel.primary) + "," +
                    round_trip_text(channel.secondary) + "," + channel.side;
        }
        text += end;
    }
    for (std::size_t d = 0; d < plan.digital; ++d) {
        text += std::to_string(plan.channels.size() + d + 1) + ",Trip " + std::to_string(d + 1) +
                (plan.revision == 1991 ? ",0" : ",,,0") + end;
    }
    text += round_trip_text(plan.line_frequency) + end + std::to_string(plan.rates.size()) + end;
    for (const auto& [samp, endsamp] : plan.rates) {
        text += round_trip_text(samp) + "," + std::to_string(endsamp) + end;
    }
    if (plan.rates.empty()) text += "0," + std::to_string(plan.stored.size()) + end;
    text += "01/02/2020,10:00:00.000000" + end + "01/02/2020,10:00:00.050000" + end;
    const char* const kTypes[] = {"ASCII", "BINARY", "BINARY32", "FLOAT32"};
    text += std::string(kTypes[static_cast<int>(plan.format)]) + end;
    if (plan.revision != 1991) text += round_trip_text(plan.timemult) + end;
    if (plan.revision == 2013) text += "+1h30,+1h30" + end + "F,0" + end;
    return text;
}

std::string comtrade_dat_bytes(const ComtradePlan& plan)
{
    const std::string end = plan.crlf ? "\r\n" : "\n";
    std::string bytes;
    for (std::size_t n = 0; n < plan.stored.size(); ++n) {
        const std::uint32_t stamp = n < plan.stamps.size() ? plan.stamps[n] : 0;
        if (plan.format == ComtradeDataFormat::ascii) {
            bytes += std::to_string(n + 1) + "," +
                     (stamp == 0xFFFFFFFFu ? std::string() : std::to_string(stamp));
            for (const double x : plan.stored[n]) {
                bytes += "," + (std::isnan(x) ? std::string() : round_trip_text(x));
            }
            for (std::size_t d = 0; d < plan.digital; ++d) bytes += "," + std::to_string(d % 2);
            bytes += end;
            continue;
        }
        put_little_endian(bytes, static_cast<std::uint32_t>(n + 1), 4);
        put_little_endian(bytes, stamp, 4);
        const int width = plan.format == ComtradeDataFormat::binary16 ? 2 : 4;
        for (const double x : plan.stored[n]) {
            put_little_endian(bytes, stored_bits(x, plan.format), width);
        }
        for (std::size_t word = 0; word < (plan.digital + 15) / 16; ++word) {
            put_little_endian(bytes, 0x5555u, 2);
        }
    }
    return bytes;
}

std::vector<double> stored_numbers(const std::vector<double>& values, double a, double b,
                                   ComtradeDataFormat format)
{
    std::vector<double> stored;
    for (const double v : values) {
        const double x = (v - b) / a;
        stored.push_back(format == ComtradeDataFormat::float32
                             ? static_cast<double>(static_cast<float>(x))
                             : std::round(x));
    }
    return stored;
}

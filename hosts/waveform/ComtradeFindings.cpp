#include "hosts/waveform/ComtradeFindings.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/waveform/NumberTable.h"

#include <cmath>

using program_kit::brief_text;

namespace waveform {

namespace {
constexpr double kClockDrift = 0.01;  // of the time since the first sample
}  // namespace

void warn_outside_range(const ComtradeConfig& config, const ComtradeData& data,
                        const std::string& config_name, std::vector<std::string>& warnings)
{
    for (std::size_t c = 0; c < config.analog.size() && c < data.stored.size(); ++c) {
        const ComtradeAnalogChannel& channel = config.analog[c];
        if (!(channel.min < channel.max)) continue;
        std::size_t outside = 0, first = 0;
        for (std::size_t n = 0; n < data.stored[c].size(); ++n) {
            const double x = data.stored[c][n];
            if (std::isnan(x) || (x >= channel.min && x <= channel.max)) continue;
            if (outside++ == 0) first = n;
        }
        if (outside == 0) continue;
        warnings.push_back(
            place(config_name, channel.line) + channel.name + ": " + std::to_string(outside) +
            (outside == 1 ? " stored number" : " stored numbers") + " outside its range " +
            brief_text(channel.min, 10) + " to " + brief_text(channel.max, 10) + " (the first " +
            brief_text(data.stored[c][first], 10) + ", sample " + std::to_string(first + 1) +
            "): kept as values");
    }
}

void warn_stamps_against_rates(const ComtradeConfig& config, const ComtradeData& data,
                               const std::vector<double>& rate_times, const std::string& data_name,
                               std::vector<std::string>& warnings)
{
    // Stamps that never move (all 0, as some recorders write them beside sample rates) are
    // no clock to hold the rates against.
    if (config.time_stamps || config.rates.empty() || data.stamps.empty() ||
        std::isnan(data.stamps[0]) || data.stamps.back() == data.stamps.front())
        return;
    const double scale = config.timemult * 1e-6;
    double largest = 0.0;
    std::size_t where = 0;
    std::size_t rate = 0;
    for (std::size_t n = 0; n < data.stamps.size() && n < rate_times.size(); ++n) {
        while (n + 1 > config.rates[rate].endsamp && rate + 1 < config.rates.size()) ++rate;
        if (std::isnan(data.stamps[n])) continue;
        const double stamped = (data.stamps[n] - data.stamps[0]) * scale;
        const double difference = std::fabs(stamped - rate_times[n]);
        // Beyond a step of the sample's own rate, and beyond the drift of a recorder's clock
        // or of stamps rounded to whole microseconds.
        if (difference > 1.0 / config.rates[rate].samp &&
            difference > kClockDrift * rate_times[n] && difference > largest) {
            largest = difference;
            where = n;
        }
    }
    if (largest == 0.0) return;
    warnings.push_back(
        data_name + ": sample " + std::to_string(where + 1) + ": its time stamp is " +
        brief_text((data.stamps[where] - data.stamps[0]) * scale, 10) +
        " s after the first sample's, the sample rates put it at " +
        brief_text(rate_times[where], 10) + " s (" + brief_text(largest, 6) +
        " s apart, the most of any sample): the times are the rates', as IEEE C37.111 takes "
        "them where the .cfg gives sample rates");
}

bool rates_are_one(const ComtradeConfig& config)
{
    for (const ComtradeRate& rate : config.rates) {
        if (rate.samp != config.rates.front().samp) return false;
    }
    return true;
}

}  // namespace waveform

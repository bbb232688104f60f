#include "hosts/waveform/ComtradeRecord.h"

#include "hosts/program_kit/InputFile.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/waveform/ComtradeCombined.h"
#include "hosts/waveform/ComtradeData.h"
#include "hosts/waveform/ComtradeFindings.h"
#include "hosts/waveform/ComtradeText.h"
#include "hosts/waveform/NumberTable.h"
#include "hosts/waveform/RecordError.h"

#include <cmath>
#include <filesystem>
#include <system_error>

using program_kit::brief_text;
using program_kit::InputFile;
using program_kit::kGibibyte;
using program_kit::kMebibyte;
using program_kit::round_trip_text;
using program_kit::same_ignoring_case;

namespace waveform {

namespace {

std::string channel_text(const ComtradeAnalogChannel& channel, std::size_t index)
{
    return "channel " + std::to_string(index + 1) +
           (channel.name.empty() ? "" : " (" + channel.name + ")");
}

// What turns a channel's a*x+b into the wanted side: 1, or a transformer ratio.
double side_factor(const ComtradeAnalogChannel& channel, std::size_t index, ComtradeScale wanted,
                   const std::string& config_name)
{
    if (channel.scale == wanted) return 1.0;
    if (channel.scale == ComtradeScale::unknown) {
        if (wanted == ComtradeScale::secondary) return 1.0;
        const std::string where = place(config_name, channel.line) + channel_text(channel, index);
        throw RecordError(RecordProblem::side_unknown,
                          where +
                              " does not say whether its values are primary or secondary (P or "
                              "S): they can not be made primary",
                          where);
    }
    if (!(channel.primary > 0.0) || !(channel.secondary > 0.0)) {
        throw record_error(
            place(config_name, channel.line) + channel_text(channel, index) + ": its values are " +
            (channel.scale == ComtradeScale::primary ? "primary" : "secondary") +
            " and its ratio primary,secondary is " + round_trip_text(channel.primary) + "," +
            round_trip_text(channel.secondary) + ": no ratio to make them " +
            (wanted == ComtradeScale::primary ? "primary" : "secondary"));
    }
    const double factor = wanted == ComtradeScale::primary ? channel.primary / channel.secondary
                                                           : channel.secondary / channel.primary;
    if (!std::isfinite(factor) || !(factor > 0.0)) {
        throw record_error(place(config_name, channel.line) + channel_text(channel, index) +
                           ": the ratio primary,secondary " + round_trip_text(channel.primary) +
                           "," + round_trip_text(channel.secondary) +
                           " is beyond the range of a double");
    }
    return factor;
}

std::vector<double> stamp_times(const ComtradeData& data, const ComtradeConfig& config,
                                const std::string& data_name, const std::string& config_name)
{
    std::vector<double> time(data.sample_count());
    for (std::size_t n = 0; n < time.size(); ++n) {
        const double stamp = data.stamps[n];
        if (std::isnan(stamp)) {
            throw record_error(data_name + ": sample " + std::to_string(n + 1) +
                               ": no time stamp, and " + config_name +
                               " (nrates 0) takes the times from the time stamps");
        }
        time[n] = stamp * config.timemult * 1e-6;
        if (!std::isfinite(time[n])) {
            throw record_error(data_name + ": sample " + std::to_string(n + 1) + ": time stamp " +
                               round_trip_text(stamp) + " times timemult " +
                               round_trip_text(config.timemult) +
                               " is beyond the range of a double");
        }
        if (n > 0 && !(time[n] > time[n - 1])) {
            throw record_error(data_name + ": sample " + std::to_string(n + 1) + ": time stamp " +
                               round_trip_text(stamp) + " is not after the " +
                               round_trip_text(data.stamps[n - 1]) +
                               " of the sample before: the times must increase");
        }
    }
    return time;
}

// Sample n (from 1) at rate i lies (n - base) periods of that rate after sample base, the
// last one of the rate before (the first sample, at time 0, for the first rate).
std::vector<double> rate_times(std::size_t count, const ComtradeConfig& config,
                               const std::string& config_name)
{
    std::vector<double> time(count);
    std::size_t rate = 0;
    std::uint64_t base = 1;
    double base_time = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t n = i + 1;
        if (n > config.rates[rate].endsamp && rate + 1 < config.rates.size()) {
            base = config.rates[rate].endsamp;
            base_time = time[static_cast<std::size_t>(base - 1)];
            ++rate;
        }
        time[i] = base_time + static_cast<double>(n - base) / config.rates[rate].samp;
        // Rates far apart (or far beyond a second's) can give no later time, or none at all.
        if (!std::isfinite(time[i]) || (i > 0 && !(time[i] > time[i - 1]))) {
            throw record_error(place(config_name, config.rates_line) +
                               "the sample rates give sample " + std::to_string(n) + " the time " +
                               round_trip_text(time[i]) + " s, " +
                               (i > 0 ? "not after the sample before" : "no time"));
        }
    }
    return time;
}

std::string rates_text(const ComtradeConfig& config)
{
    std::string text;
    for (const ComtradeRate& rate : config.rates) {
        text += (text.empty() ? "" : ", ") + brief_text(rate.samp) + " Hz to sample " +
                std::to_string(rate.endsamp);
    }
    return text;
}

std::size_t chosen_channel(const ComtradeRecord& record, const std::string& file_name,
                           const std::string& column)
{
    if (record.analog.empty()) throw record_error(file_name + ": no analog channel to fit");
    if (column.empty()) return 0;
    if (const std::optional<std::uint64_t> number = comtrade_count(column)) {
        if (*number < 1 || *number > record.analog.size()) {
            throw column_refused(
                file_name, column,
                ": the record's analog channels are 1 to " + std::to_string(record.analog.size()));
        }
        return static_cast<std::size_t>(*number - 1);
    }
    std::string known;
    for (std::size_t i = 0; i < record.analog.size(); ++i) {
        if (same_ignoring_case(record.analog[i].name, column)) return i;
        known += (known.empty() ? "'" : ", '") + record.analog[i].name + "'";
    }
    throw record_error(file_name + ": no analog channel named '" + column + "' (they are " + known +
                       ")");
}

std::optional<std::string> existing_beside(const std::string& path, const char* lower,
                                           const char* upper, bool upper_first)
{
    const std::string stem = path.substr(0, path.size() - 4);
    const std::string first = stem + (upper_first ? upper : lower);
    const std::string second = stem + (upper_first ? lower : upper);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(first), error)) return first;
    if (std::filesystem::exists(std::filesystem::path(second), error)) return second;
    return std::nullopt;
}

}  // namespace

ComtradeRecord read_comtrade(std::string_view config_text, const std::string& config_name,
                             std::string_view data_bytes, const std::string& data_name,
                             ComtradeScale wanted)
{
    const ComtradeConfig config = read_comtrade_config(config_text, config_name);
    ComtradeRecord record;
    record.line_frequency = config.line_frequency;
    std::vector<double> factors;
    for (std::size_t c = 0; c < config.analog.size(); ++c) {
        factors.push_back(side_factor(config.analog[c], c, wanted, config_name));
    }
    ComtradeData data =
        read_comtrade_data(data_bytes, data_name, config, config_name, record.warnings);
    if (config.time_stamps) {
        record.time = stamp_times(data, config, data_name, config_name);
    } else {
        record.time = rate_times(data.sample_count(), config, config_name);
        warn_stamps_against_rates(config, data, record.time, data_name, record.warnings);
        if (!rates_are_one(config)) {
            record.warnings.push_back(config_name + ":" + std::to_string(config.rates_line) + ": " +
                                      std::to_string(config.rates.size()) + " sample rates (" +
                                      rates_text(config) +
                                      "): the times are taken piecewise, not uniform");
        }
    }
    warn_outside_range(config, data, config_name, record.warnings);
    for (std::size_t c = 0; c < config.analog.size(); ++c) {
        const ComtradeAnalogChannel& source = config.analog[c];
        ComtradeChannel channel{source.name, source.phase, source.unit, std::move(data.stored[c])};
        for (std::size_t n = 0; n < channel.values.size(); ++n) {
            // A NaN (a missing value) stays NaN.
            double& value = channel.values[n];
            const double stored = value;
            value = (source.a * value + source.b) * factors[c];
            if (std::isinf(value)) {
                throw record_error(data_name + ": sample " + std::to_string(n + 1) + ": " +
                                   channel_text(source, c) + ": " + round_trip_text(stored) +
                                   " scaled is beyond the range of a double");
            }
        }
        record.analog.push_back(std::move(channel));
    }
    return record;
}

std::optional<ComtradeFiles> comtrade_files(const std::string& path)
{
    if (path.size() < 5) return std::nullopt;
    const std::string extension = path.substr(path.size() - 4);
    const bool upper = extension[1] == 'C' || extension[1] == 'D';
    // The single-file form: both in one.
    if (same_ignoring_case(extension, ".cff")) return ComtradeFiles{path, path};
    if (same_ignoring_case(extension, ".cfg")) {
        const std::optional<std::string> data = existing_beside(path, ".dat", ".DAT", upper);
        return ComtradeFiles{
            path, data.value_or(path.substr(0, path.size() - 4) + (upper ? ".DAT" : ".dat"))};
    }
    if (same_ignoring_case(extension, ".dat")) {
        if (const std::optional<std::string> config = existing_beside(path, ".cfg", ".CFG", upper))
            return ComtradeFiles{*config, path};
    }
    return std::nullopt;
}

ComtradeRecord read_comtrade_files(const ComtradeFiles& files, ComtradeScale wanted)
{
    if (files.config == files.data) {
        const InputFile combined(files.config, {"a waveform", kGibibyte});
        const ComtradeSections sections = comtrade_sections(combined.bytes(), files.config);
        return read_comtrade(sections.config, files.config + "'s CFG section", sections.data,
                             files.config + "'s DAT section", wanted);
    }
    const InputFile config(files.config, {"a COMTRADE configuration", 64 * kMebibyte});
    const InputFile data(files.data, {"a waveform", kGibibyte});
    return read_comtrade(config.bytes(), files.config, data.bytes(), files.data, wanted);
}

Waveform comtrade_waveform(const ComtradeRecord& record, const std::string& file_name,
                           const std::string& column, std::vector<std::string>& warnings)
{
    const std::size_t index = chosen_channel(record, file_name, column);
    const ComtradeChannel& channel = record.analog[index];
    Waveform wave;
    wave.value_name = channel.name.empty() ? "channel " + std::to_string(index + 1) : channel.name;
    wave.value_unit = channel.unit;
    std::size_t missing = 0;
    std::size_t first_missing = 0;
    for (std::size_t n = 0; n < channel.values.size(); ++n) {
        if (std::isnan(channel.values[n])) {
            if (missing++ == 0) first_missing = n + 1;
            continue;
        }
        wave.time.push_back(record.time[n]);
        wave.value.push_back(channel.values[n]);
    }
    if (missing > 0) {
        warnings.push_back(file_name + ": " + wave.value_name + ": " + std::to_string(missing) +
                           (missing == 1 ? " sample" : " samples") + " missing (the first sample " +
                           std::to_string(first_missing) +
                           "): left out, the others kept at their times");
    }
    if (wave.time.size() < kWaveformMinimumSamples) {
        throw record_error(file_name + ": " + wave.value_name + ": " +
                           std::to_string(wave.time.size()) +
                           " samples with values, fewer than the " +
                           std::to_string(kWaveformMinimumSamples) + " a fit needs");
    }
    return wave;
}

}  // namespace waveform

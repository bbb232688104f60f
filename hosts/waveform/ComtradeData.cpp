#include "hosts/waveform/ComtradeData.h"

#include "hosts/waveform/ComtradeText.h"
#include "hosts/waveform/NumberTable.h"
#include "hosts/waveform/RecordError.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace waveform {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr double kMissingAscii1999 = 99999.0;

std::uint32_t little_endian32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

std::string sample_place(const std::string& file_name, std::uint64_t sample)
{
    return file_name + ": sample " + std::to_string(sample) + ": ";
}

std::string channel_text(const ComtradeConfig& config, std::size_t channel)
{
    const std::string& name = config.analog[channel].name;
    return "channel " + std::to_string(channel + 1) + (name.empty() ? "" : " (" + name + ")");
}

// The samples to read: endsamp when the .cfg names it, else all the file holds. Fewer is an
// error, more a warning.
std::size_t samples_to_read(std::uint64_t held, const ComtradeConfig& config,
                            const std::string& file_name, const std::string& config_name,
                            std::vector<std::string>& warnings)
{
    if (held == 0) throw record_error(file_name + ": no samples");
    if (config.endsamp == 0) return static_cast<std::size_t>(held);
    if (held < config.endsamp) {
        throw record_error(file_name + ": " + std::to_string(held) + " samples where " +
                           config_name + " says " + std::to_string(config.endsamp) +
                           " (endsamp): the file is cut short");
    }
    if (held > config.endsamp) {
        warnings.push_back(file_name + ": " + std::to_string(held) + " samples where " +
                           config_name + " says " + std::to_string(config.endsamp) +
                           " (endsamp): the " + std::to_string(held - config.endsamp) +
                           " after sample " + std::to_string(config.endsamp) + " are left out");
    }
    return static_cast<std::size_t>(config.endsamp);
}

double stored_value(const unsigned char* at, ComtradeDataFormat format)
{
    switch (format) {
        case ComtradeDataFormat::binary16: {
            const std::uint16_t bits = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
            if (bits == 0x8000u) return kMissing;
            return static_cast<std::int16_t>(bits);
        }
        case ComtradeDataFormat::binary32: {
            const std::uint32_t bits = little_endian32(at);
            if (bits == 0x80000000u) return kMissing;
            return static_cast<std::int32_t>(bits);
        }
        case ComtradeDataFormat::float32:
        case ComtradeDataFormat::ascii:
            break;
    }
    const std::uint32_t bits = little_endian32(at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

ComtradeData read_binary(std::string_view bytes, const std::string& file_name,
                         const ComtradeConfig& config, const std::string& config_name,
                         std::vector<std::string>& warnings)
{
    const std::size_t width = config.format == ComtradeDataFormat::binary16 ? 2 : 4;
    const std::size_t channels = config.analog.size();
    const std::size_t record_size = 8 + channels * width + 2 * ((config.digital_count + 15) / 16);
    const std::size_t whole = bytes.size() / record_size;
    const std::size_t rest = bytes.size() % record_size;
    if (rest != 0 && config.endsamp == 0) {
        throw record_error(sample_place(file_name, whole + 1) +
                           "cut short: " + std::to_string(rest) + " of its " +
                           std::to_string(record_size) + " bytes");
    }
    const std::size_t count = samples_to_read(whole, config, file_name, config_name, warnings);
    if (rest != 0 && whole == count) {
        warnings.push_back(file_name + ": " + std::to_string(rest) + " bytes after sample " +
                           std::to_string(count) + " (endsamp), less than a sample: left out");
    }
    ComtradeData data;
    data.stamps.resize(count);
    data.stored.assign(channels, std::vector<double>(count));
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t n = 0; n < count; ++n, record += record_size) {
        const std::uint32_t stamp = little_endian32(record + 4);
        data.stamps[n] = stamp == 0xFFFFFFFFu ? kMissing : static_cast<double>(stamp);
        for (std::size_t c = 0; c < channels; ++c) {
            const double value = stored_value(record + 8 + c * width, config.format);
            if (config.format == ComtradeDataFormat::float32 && !std::isfinite(value)) {
                throw record_error(sample_place(file_name, n + 1) + channel_text(config, c) +
                                   " is " + (std::isnan(value) ? "NaN" : "infinite") +
                                   ", not a number a fit can take");
            }
            data.stored[c][n] = value;
        }
    }
    return data;
}

ComtradeData read_ascii(std::string_view bytes, const std::string& file_name,
                        const ComtradeConfig& config, const std::string& config_name,
                        std::vector<std::string>& warnings)
{
    const std::size_t channels = config.analog.size();
    const std::size_t field_count = 2 + channels + config.digital_count;
    // The lines that hold samples, counted first so that endsamp is checked before any is read.
    std::uint64_t held = 0;
    {
        ComtradeLines lines(bytes);
        while (const std::optional<std::string_view> line = lines.next()) {
            if (line->find_first_not_of(" \t") != std::string_view::npos) ++held;
        }
    }
    const std::size_t count = samples_to_read(held, config, file_name, config_name, warnings);
    ComtradeData data;
    data.stamps.reserve(count);
    data.stored.assign(channels, {});
    for (std::vector<double>& values : data.stored) values.reserve(count);
    ComtradeLines lines(bytes);
    std::vector<std::string_view> fields;
    std::size_t n = 0;
    while (n < count) {
        const std::string_view line = *lines.next();
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        ++n;
        // The place is put together only for a message: a long record has millions of lines.
        const auto where = [&] {
            return place(file_name, lines.line()) + "sample " + std::to_string(n) + ": ";
        };
        comtrade_fields(line, fields);
        // A comma at the line's end leaves one empty field more.
        if (fields.size() == field_count + 1 && fields.back().empty()) fields.pop_back();
        if (fields.size() != field_count) {
            throw record_error(where() + std::to_string(fields.size()) + " fields where " +
                               config_name + " makes a sample " + std::to_string(field_count) +
                               " (number, time stamp, " + std::to_string(channels) + " analog, " +
                               std::to_string(config.digital_count) + " digital)");
        }
        const std::string_view stamp = fields[1];
        if (stamp.empty()) {
            data.stamps.push_back(kMissing);
        } else if (const std::optional<double> value = comtrade_number(stamp)) {
            data.stamps.push_back(*value);
        } else {
            throw record_error(where() + "the time stamp is not a number: '" + std::string(stamp) +
                               "'");
        }
        for (std::size_t c = 0; c < channels; ++c) {
            const std::string_view field = fields[2 + c];
            if (field.empty()) {
                data.stored[c].push_back(kMissing);
            } else if (const std::optional<double> value = comtrade_number(field)) {
                // The 1999 revision writes a missing value in ASCII as 99999.
                data.stored[c].push_back(
                    config.revision == 1999 && *value == kMissingAscii1999 ? kMissing : *value);
            } else {
                throw record_error(where() + channel_text(config, c) + " is not a number: '" +
                                   std::string(field) + "'");
            }
        }
    }
    return data;
}

}  // namespace

ComtradeData read_comtrade_data(std::string_view bytes, const std::string& file_name,
                                const ComtradeConfig& config, const std::string& config_name,
                                std::vector<std::string>& warnings)
{
    if (config.format == ComtradeDataFormat::ascii) {
        if (bytes.find('\0') != std::string_view::npos) {
            throw record_error(file_name + ": binary data (a zero byte), but " + config_name +
                               " says ASCII");
        }
        return read_ascii(bytes, file_name, config, config_name, warnings);
    }
    return read_binary(bytes, file_name, config, config_name, warnings);
}

}  // namespace waveform

#include "hosts/waveform/ComtradeConfig.h"

#include "hosts/program_kit/LetterCase.h"
#include "hosts/waveform/ComtradeText.h"
#include "hosts/waveform/NumberTable.h"
#include "hosts/waveform/RecordError.h"
#include "platform/CCharacters.h"

#include <algorithm>
#include <cstddef>
#include <optional>

using program_kit::same_ignoring_case;

namespace waveform {

namespace {

// The .cfg's lines in order, each split into fields, with messages about where they are.
class ConfigReader {
public:
    ConfigReader(std::string_view text, const std::string& file_name)
        : lines_(text), file_name_(file_name)
    {
    }

    // The next line's fields; throws when the file ends before the line that is due.
    std::vector<std::string_view> fields(const char* what)
    {
        const std::optional<std::string_view> line = lines_.next();
        if (!line) {
            throw record_error(place(file_name_, lines_.line() + 1) + "the file ends where " +
                               what + " is due");
        }
        return comtrade_fields(*line);
    }
    // The next line's fields, or none at the end of the file.
    std::optional<std::vector<std::string_view>> optional_fields()
    {
        const std::optional<std::string_view> line = lines_.next();
        if (!line) return std::nullopt;
        return comtrade_fields(*line);
    }

    std::size_t line() const { return lines_.line(); }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw record_error(place(file_name_, lines_.line()) + what);
    }

    void expect_fields(const std::vector<std::string_view>& fields, std::size_t least,
                       const char* what) const
    {
        if (fields.size() < least) {
            fail(std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                 " where " + what + " has " + std::to_string(least));
        }
    }

    double number(std::string_view field, std::size_t index, const char* name) const
    {
        const std::optional<double> value = comtrade_number(field);
        if (!value) fail(field_text(index, name) + " is not a number" + quoted(field));
        return *value;
    }
    std::uint64_t count(std::string_view field, std::size_t index, const char* name) const
    {
        const std::optional<std::uint64_t> value = comtrade_count(field);
        if (!value) fail(field_text(index, name) + " is not a count" + quoted(field));
        return *value;
    }

private:
    static std::string field_text(std::size_t index, const char* name)
    {
        return "field " + std::to_string(index + 1) + " (" + name + ")";
    }
    static std::string quoted(std::string_view field)
    {
        return field.empty() ? std::string(": it is empty") : ": '" + std::string(field) + "'";
    }

    ComtradeLines lines_;
    const std::string& file_name_;
};

// "12A" or "3D": the count before the letter.
std::uint64_t channel_count(const ConfigReader& reader, std::string_view field, std::size_t index,
                            char letter, const char* name)
{
    if (field.empty() || ToUpperC(field.back()) != letter) {
        reader.fail("field " + std::to_string(index + 1) + " (" + name + ") is not a count and '" +
                    letter + "': '" + std::string(field) + "'");
    }
    return reader.count(field.substr(0, field.size() - 1), index, name);
}

ComtradeAnalogChannel analog_channel(const ConfigReader& reader,
                                     std::vector<std::string_view> fields)
{
    // Some recorders end the line with a comma.
    if ((fields.size() == 11 || fields.size() == 14) && fields.back().empty()) fields.pop_back();
    if (fields.size() != 10 && fields.size() != 13) {
        reader.fail(std::to_string(fields.size()) +
                    " fields where an analog channel has 13 (10 in a 1991 file)");
    }
    ComtradeAnalogChannel channel;
    channel.name = fields[1];
    channel.phase = fields[2];
    channel.unit = fields[4];
    channel.a = reader.number(fields[5], 5, "a");
    channel.b = reader.number(fields[6], 6, "b");
    channel.line = reader.line();
    // The range is a help to the reader, not needed to read the values: one that is not a
    // number is no range.
    const std::optional<double> min = comtrade_number(fields[8]);
    const std::optional<double> max = comtrade_number(fields[9]);
    if (min && max) {
        channel.min = *min;
        channel.max = *max;
    }
    if (fields.size() == 13) {
        if (!fields[10].empty()) channel.primary = reader.number(fields[10], 10, "primary");
        if (!fields[11].empty()) channel.secondary = reader.number(fields[11], 11, "secondary");
        const std::string_view side = fields[12];
        if (side.size() == 1 && ToUpperC(side[0]) == 'P') {
            channel.scale = ComtradeScale::primary;
        } else if (side.size() == 1 && ToUpperC(side[0]) == 'S') {
            channel.scale = ComtradeScale::secondary;
        } else if (!side.empty()) {
            reader.fail("field 13 (PS) is '" + std::string(side) + "', not P or S");
        }
    }
    return channel;
}

void read_rates(ConfigReader& reader, ComtradeConfig& config)
{
    std::vector<std::string_view> fields = reader.fields("the line of nrates");
    config.rates_line = reader.line();
    const std::uint64_t nrates = reader.count(fields[0], 0, "nrates");
    if (nrates == 0) {
        // The times are the time stamps; the line "0,endsamp" that follows names the count.
        config.time_stamps = true;
        fields = reader.fields("the line of samp,endsamp");
        if (fields.size() == 2 && comtrade_number(fields[0]) && comtrade_count(fields[1])) {
            config.endsamp = *comtrade_count(fields[1]);
            fields = reader.fields("the start date and time");
        }
        reader.expect_fields(fields, 2, "the start date and time");
        return;
    }
    for (std::uint64_t i = 0; i < nrates; ++i) {
        fields = reader.fields("a line of samp,endsamp");
        reader.expect_fields(fields, 2, "a line of samp,endsamp");
        ComtradeRate rate;
        rate.samp = reader.number(fields[0], 0, "samp");
        rate.endsamp = reader.count(fields[1], 1, "endsamp");
        if (rate.samp < 0.0) reader.fail("a sample rate below 0: " + std::string(fields[0]));
        if (rate.samp == 0.0 && nrates > 1) {
            reader.fail("sample rate 0 (the time stamps) among " + std::to_string(nrates) +
                        " sample rates");
        }
        const std::uint64_t before = config.rates.empty() ? 0 : config.rates.back().endsamp;
        if (rate.endsamp <= before) {
            reader.fail("endsamp " + std::to_string(rate.endsamp) +
                        (before == 0 ? std::string(": the samples are numbered from 1")
                                     : " is not after the " + std::to_string(before) +
                                           " of the rate before"));
        }
        config.rates.push_back(rate);
    }
    config.endsamp = config.rates.back().endsamp;
    if (config.rates.front().samp == 0.0) {
        config.time_stamps = true;
        config.rates.clear();
    }
    reader.expect_fields(reader.fields("the start date and time"), 2, "the start date and time");
}

ComtradeDataFormat data_format(const ConfigReader& reader, std::string_view field)
{
    struct Name {
        const char* text;
        ComtradeDataFormat format;
    };
    static const Name kNames[] = {{"ASCII", ComtradeDataFormat::ascii},
                                  {"BINARY", ComtradeDataFormat::binary16},
                                  {"BINARY32", ComtradeDataFormat::binary32},
                                  {"FLOAT32", ComtradeDataFormat::float32}};
    for (const Name& name : kNames) {
        if (same_ignoring_case(field, name.text)) return name.format;
    }
    reader.fail("file type '" + std::string(field) +
                "' is none of ASCII, BINARY, BINARY32 and FLOAT32");
}

}  // namespace

ComtradeConfig read_comtrade_config(std::string_view text, const std::string& file_name)
{
    // A .cfg is text: a zero byte means another file was named (and would cut the messages
    // that quote a field short).
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(
                    text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero), '\n'));
        throw record_error(place(file_name, line) +
                           "binary data (a zero byte), not a COMTRADE configuration");
    }
    ConfigReader reader(text, file_name);
    ComtradeConfig config;
    std::vector<std::string_view> fields = reader.fields("the station line");
    if (fields.size() >= 3 && !fields[2].empty()) {
        const std::uint64_t year = reader.count(fields[2], 2, "rev_year");
        if (year != 1991 && year != 1999 && year != 2013) {
            reader.fail("rev_year " + std::to_string(year) + " is none of 1991, 1999 and 2013");
        }
        config.revision = static_cast<int>(year);
    }

    fields = reader.fields("the line of channel counts");
    reader.expect_fields(fields, 3, "the line of channel counts TT,##A,##D");
    const std::uint64_t total = reader.count(fields[0], 0, "TT");
    const std::uint64_t analog = channel_count(reader, fields[1], 1, 'A', "##A");
    const std::uint64_t digital = channel_count(reader, fields[2], 2, 'D', "##D");
    if (analog + digital != total) {
        reader.fail(std::to_string(total) + " channels in all but " + std::to_string(analog) +
                    " analog and " + std::to_string(digital) + " digital");
    }
    // The lines must be there before anything is kept for them: a count is never trusted.
    for (std::uint64_t i = 0; i < analog; ++i) {
        config.analog.push_back(analog_channel(reader, reader.fields("an analog channel line")));
    }
    for (std::uint64_t i = 0; i < digital; ++i) {
        reader.fields("a digital channel line");
    }
    config.digital_count = static_cast<std::size_t>(digital);

    fields = reader.fields("the line frequency");
    if (!fields[0].empty()) config.line_frequency = reader.number(fields[0], 0, "lf");
    read_rates(reader, config);
    reader.expect_fields(reader.fields("the trigger date and time"), 2,
                         "the trigger date and time");

    fields = reader.fields("the file type");
    config.format = data_format(reader, fields[0]);
    if (const std::optional<std::vector<std::string_view>> multiplier = reader.optional_fields()) {
        // 1991 files end with the file type; 1999 and 2013 ones name timemult next (a blank
        // one is taken as 1).
        if (!(*multiplier)[0].empty()) {
            config.timemult = reader.number((*multiplier)[0], 0, "timemult");
            if (!(config.timemult > 0.0)) {
                reader.fail("timemult " + std::string((*multiplier)[0]) + " is not above 0");
            }
        }
    }
    return config;
}

}  // namespace waveform

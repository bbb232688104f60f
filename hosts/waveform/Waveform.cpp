#include "hosts/waveform/Waveform.h"

#include "hosts/program_kit/InputFile.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/MemoryShortage.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/waveform/ComtradeRecord.h"
#include "hosts/waveform/DataWithoutConfig.h"
#include "hosts/waveform/NumberTable.h"
#include "hosts/waveform/RecordError.h"
#include "hosts/waveform/WavWaveform.h"
#include "platform/CCharacters.h"

#include <cstdio>
#include <new>
#include <optional>
#include <utility>

using program_kit::InputBound;
using program_kit::InputFile;
using program_kit::kGibibyte;
using program_kit::memory_shortage_text;
using program_kit::round_trip_text;
using program_kit::same_ignoring_case;

namespace waveform {

namespace {

bool all_digits(const std::string& text)
{
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text) {
        if (!IsCDigit(c)) return false;
    }
    return true;
}

// The column (an index into table.columns) that column names.
std::size_t chosen_column(const NumberTable& table, const std::string& file_name,
                          const std::string& column)
{
    if (column.empty()) return 1;
    // The field a column comes from, from 0: the number of the column a user counts.
    const auto column_of_field = [&table, &file_name, &column](std::size_t field) {
        if (field == table.fields[0])
            throw column_refused(file_name, column, " is the time column");
        for (std::size_t i = 1; i < table.column_count(); ++i) {
            if (table.fields[i] == field) return i;
        }
        throw column_refused(file_name, column, " is a column of text");
    };
    if (all_digits(column)) {
        const std::size_t number = std::stoul(column);
        const bool text_columns = table.field_count != table.column_count();
        if (number < 1 || number > table.field_count || (number == 1 && !text_columns)) {
            throw column_refused(file_name, column,
                                 ": the table has columns 1 to " +
                                     std::to_string(table.field_count) +
                                     ", the first of them the time; the values are in 2 to " +
                                     std::to_string(table.field_count));
        }
        return column_of_field(number - 1);
    }
    for (std::size_t i = 0; i < table.names.size() && i < table.field_count; ++i) {
        if (same_ignoring_case(table.names[i], column)) return column_of_field(i);
    }
    std::string known;
    for (std::size_t i = 1; i < table.column_count(); ++i) {
        if (table.fields[i] < table.names.size())
            known += (known.empty() ? "" : ", ") + table.names[table.fields[i]];
    }
    throw record_error(file_name + ": no column named '" + column + "'" +
                       (known.empty() ? std::string(" (the table has no header line)")
                                      : " (the value columns are " + known + ")"));
}

// The time column as a user knows it: its header name, or "column N".
std::string time_column_name(const NumberTable& table)
{
    const std::size_t field = table.fields[0];
    if (field < table.names.size() && !table.names[field].empty())
        return "'" + table.names[field] + "'";
    return "column " + std::to_string(field + 1);
}

// The columns choice names, each once.
std::vector<std::size_t> chosen_columns(const NumberTable& table, const std::string& file_name,
                                        const ChannelChoice& choice)
{
    std::vector<std::size_t> chosen;
    if (choice.all) {
        for (std::size_t i = 1; i < table.column_count(); ++i) chosen.push_back(i);
        return chosen;
    }
    if (choice.columns.empty()) return {chosen_column(table, file_name, "")};
    for (std::size_t k = 0; k < choice.columns.size(); ++k) {
        chosen.push_back(chosen_column(table, file_name, choice.columns[k]));
        for (std::size_t j = 0; j < k; ++j) {
            if (chosen[j] == chosen[k]) {
                throw same_column_twice(file_name, choice.columns[j], choice.columns[k], "column");
            }
        }
    }
    return chosen;
}

}  // namespace

Waveform read_text_waveform(std::string_view text, const std::string& file_name,
                            const std::string& column)
{
    MultiChannelWaveform wave = read_text_channels(text, file_name, {{column}});
    return take_channel(wave, 0);
}

MultiChannelWaveform read_text_channels(std::string_view text, const std::string& file_name,
                                        const ChannelChoice& choice)
{
    NumberTable table = read_number_table(text, file_name, choice.decimal_comma);
    if (table.column_count() < 2) {
        const std::string why = place(file_name, table.row_line(0)) +
                                "one column only: a time column and a value column are needed";
        if (!choice.decimal_comma) throw record_error(why);
        throw RecordError(RecordProblem::one_column_with_comma,
                          why + " (with a decimal comma a comma separates no fields)", why);
    }
    if (table.row_count() < kWaveformMinimumSamples) {
        throw record_error(file_name + ": " + std::to_string(table.row_count()) +
                           " samples, fewer than the " + std::to_string(kWaveformMinimumSamples) +
                           " a fit needs");
    }
    const std::vector<std::size_t> chosen = chosen_columns(table, file_name, choice);
    const std::size_t number_lines = table.row_count();
    const std::string time_name = time_column_name(table);
    // The columns move into the waveform; repeated times are taken out in place.
    MultiChannelWaveform wave;
    wave.time = std::move(table.columns[0]);
    for (const std::size_t index : chosen) {
        const std::size_t field = table.fields[index];
        wave.channels.push_back({field < table.names.size() && !table.names[field].empty()
                                     ? table.names[field]
                                     : "column " + std::to_string(field + 1),
                                 std::move(table.columns[index]),
                                 {}});
    }
    std::vector<double>& time = wave.time;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < time.size(); ++i) {
        if (i > 0 && time[i] == time[i - 1]) {
            // ngspice repeats a time point where it restarts its step: the later value holds.
            for (WaveformChannel& channel : wave.channels)
                channel.values[kept - 1] = channel.values[i];
            continue;
        }
        if (i > 0 && !(time[i] > time[i - 1])) {
            throw record_error(place(file_name, table.row_line(i)) + "time " +
                               round_trip_text(time[i]) + " is before " +
                               round_trip_text(time[i - 1]) +
                               " of the line before: the times must increase");
        }
        time[kept] = time[i];
        for (WaveformChannel& channel : wave.channels) channel.values[kept] = channel.values[i];
        ++kept;
    }
    time.resize(kept);
    for (WaveformChannel& channel : wave.channels) channel.values.resize(kept);
    if (wave.time.size() < kWaveformMinimumSamples) {
        throw record_error(file_name + ": " + std::to_string(number_lines) +
                           " lines of numbers, but their time column (" + time_name + ") holds " +
                           std::to_string(wave.time.size()) + " distinct time" +
                           (wave.time.size() == 1 ? "" : "s") + ", fewer than the " +
                           std::to_string(kWaveformMinimumSamples) + " samples a fit needs");
    }
    return wave;
}

// Tens of millions of samples fit; a disk image given by mistake does not fill memory.
const InputBound kWaveformBound{"a waveform", kGibibyte};

namespace {

// The record's channels that choice names (each once), in the order named; a channel
// whose missing samples were left out keeps its own times.
MultiChannelWaveform comtrade_channels(const ComtradeFiles& files, const ChannelChoice& choice)
{
    ComtradeRecord record = read_comtrade_files(files, choice.scale);
    std::vector<std::string> columns = choice.columns;
    if (choice.all) {
        columns.clear();
        for (std::size_t k = 1; k <= record.analog.size(); ++k)
            columns.push_back(std::to_string(k));
    }
    if (columns.empty()) columns.push_back("");
    MultiChannelWaveform waves;
    waves.time = record.time;
    waves.line_frequency = record.line_frequency;
    for (const std::string& column : columns) {
        Waveform wave = comtrade_waveform(record, files.config, column, record.warnings);
        for (const WaveformChannel& earlier : waves.channels) {
            if (earlier.name == wave.value_name) {
                throw record_error(files.config + ": the channel " + wave.value_name +
                                   " is chosen twice");
            }
        }
        WaveformChannel channel{wave.value_name, std::move(wave.value), {}, wave.value_unit};
        if (wave.time.size() != waves.time.size()) channel.time = std::move(wave.time);
        waves.channels.push_back(std::move(channel));
    }
    waves.warnings = std::move(record.warnings);
    return waves;
}

// What read returns; running out of memory while it reads path is a RecordError naming
// the file and its size.
template <class Read>
auto within_memory(const std::string& path, Read&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        throw record_error(memory_shortage_text(path, "a waveform"));
    }
}

}  // namespace

MultiChannelWaveform read_waveform_channels(const std::string& path, const ChannelChoice& choice)
{
    return within_memory(path, [&] {
        if (const std::optional<ComtradeFiles> files = comtrade_files(path)) {
            return comtrade_channels(*files, choice);
        }
        const InputFile file(path, kWaveformBound);
        if (looks_like_wav(file.bytes())) return read_wav_channels(file.bytes(), path, choice);
        refuse_data_without_config(path, file.bytes());
        return read_text_channels(file.bytes(), path, choice);
    });
}

void visit_waveform_channels(const std::string& path, const ChannelChoice& choice,
                             const WaveformChannelVisitor& visitor)
{
    auto hand_on = [&](MultiChannelWaveform waves) {
        RecordOverview overview{{}, waves.line_frequency, std::move(waves.warnings)};
        for (const WaveformChannel& channel : waves.channels)
            overview.names.push_back(channel.name);
        visitor.record(overview);
        for (std::size_t c = 0; c < waves.channels.size(); ++c) {
            Waveform channel = take_channel(waves, c);
            visitor.channel(c, channel);
        }
    };
    // The visitor's own work on a channel names its own shortage of memory; what runs out
    // here is the reading.
    if (const std::optional<ComtradeFiles> files = comtrade_files(path)) {
        return hand_on(within_memory(path, [&] { return comtrade_channels(*files, choice); }));
    }
    std::optional<InputFile> file;
    within_memory(path, [&] { file.emplace(path, kWaveformBound); });
    if (!looks_like_wav(file->bytes())) {
        refuse_data_without_config(path, file->bytes());
        MultiChannelWaveform waves =
            within_memory(path, [&] { return read_text_channels(file->bytes(), path, choice); });
        file.reset();  // the text is read: its bytes are not held through the fits
        return hand_on(std::move(waves));
    }
    const std::vector<std::string> columns = wav_channel_columns(file->bytes(), path, choice);
    RecordOverview overview;
    for (const std::string& column : columns) overview.names.push_back("channel " + column);
    overview.samples = wav_frame_count(file->bytes(), path);
    visitor.record(overview);
    // What the visitor leaves of a channel takes the next one: the times are the same.
    Waveform channel;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        within_memory(path,
                      [&] { read_wav_channel_into(file->bytes(), path, columns[c], channel); });
        visitor.channel(c, channel);
    }
}

Waveform read_waveform_file(const std::string& path, const std::string& column, ComtradeScale scale)
{
    MultiChannelWaveform waves = read_waveform_channels(path, {{column}, false, false, scale});
    for (const std::string& warning : waves.warnings)
        std::fprintf(stderr, "harmonode-mdx: warning: %s\n", warning.c_str());
    return take_channel(waves, 0);
}

}  // namespace waveform

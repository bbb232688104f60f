#include "hosts/mdxtool/Waveform.h"

#include "hosts/common/HostError.h"
#include "hosts/common/InputFile.h"
#include "hosts/common/NumberText.h"
#include "hosts/mdxtool/ComtradeRecord.h"
#include "hosts/mdxtool/NumberTable.h"
#include "hosts/mdxtool/WavWaveform.h"
#include "platform/CCharacters.h"

#include <cstdio>

namespace {

// Compares names without regard to case.
bool same_name(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerC(a[i]) != ToLowerC(b[i])) return false;
    }
    return true;
}

// Nine digits at most keep std::stoul within range. A longer run of digits is not taken as a
// number but looked up as a name.
bool all_digits(const std::string& text)
{
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text) {
        if (!IsCDigit(c)) return false;
    }
    return true;
}

std::size_t chosen_column(const NumberTable& table, const std::string& file_name,
                          const std::string& column)
{
    if (column.empty()) return 1;
    if (all_digits(column)) {
        const std::size_t number = std::stoul(column);
        if (number < 2 || number > table.column_count()) {
            throw usage_error(file_name + ": --column " + column + ": the table has columns 1 to " +
                              std::to_string(table.column_count()) +
                              ", the first of them the time; the values are in 2 to " +
                              std::to_string(table.column_count()));
        }
        return number - 1;
    }
    for (std::size_t i = 0; i < table.names.size() && i < table.column_count(); ++i) {
        if (same_name(table.names[i], column)) {
            if (i == 0)
                throw usage_error(file_name + ": --column " + column + " is the time column");
            return i;
        }
    }
    std::string known;
    for (std::size_t i = 1; i < table.names.size() && i < table.column_count(); ++i) {
        known += (known.empty() ? "" : ", ") + table.names[i];
    }
    throw usage_error(file_name + ": no column named '" + column + "'" +
                      (known.empty() ? std::string(" (the table has no header line)")
                                     : " (the value columns are " + known + ")"));
}

}  // namespace

Waveform read_text_waveform(std::string_view text, const std::string& file_name,
                            const std::string& column)
{
    NumberTable table = read_number_table(text, file_name);
    if (table.column_count() < 2) {
        throw usage_error(place(file_name, table.row_line(0)) +
                          "one column only: a time column and a value column are needed");
    }
    if (table.row_count() < kWaveformMinimumSamples) {
        throw usage_error(file_name + ": " + std::to_string(table.row_count()) +
                          " samples, fewer than the " + std::to_string(kWaveformMinimumSamples) +
                          " a fit needs");
    }
    const std::size_t index = chosen_column(table, file_name, column);
    // The columns move into the waveform; repeated times are taken out in place.
    Waveform wave;
    wave.time = std::move(table.columns[0]);
    wave.value = std::move(table.columns[index]);
    std::vector<double>& time = wave.time;
    std::vector<double>& value = wave.value;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < time.size(); ++i) {
        if (i > 0 && time[i] == time[i - 1]) {
            // ngspice repeats a time point where it restarts its step: the later value holds.
            value[kept - 1] = value[i];
            continue;
        }
        if (i > 0 && !(time[i] > time[i - 1])) {
            throw usage_error(place(file_name, table.row_line(i)) + "time " +
                              round_trip_text(time[i]) + " is before " +
                              round_trip_text(time[i - 1]) +
                              " of the line before: the times must increase");
        }
        time[kept] = time[i];
        value[kept] = value[i];
        ++kept;
    }
    time.resize(kept);
    value.resize(kept);
    if (wave.time.size() < kWaveformMinimumSamples) {
        throw usage_error(file_name + ": " + std::to_string(wave.time.size()) +
                          " samples at distinct times, fewer than the " +
                          std::to_string(kWaveformMinimumSamples) + " a fit needs");
    }
    wave.value_name = index < table.names.size() && !table.names[index].empty()
                          ? table.names[index]
                          : "column " + std::to_string(index + 1);
    return wave;
}

Waveform read_waveform_file(const std::string& path, const std::string& column, ComtradeScale scale)
{
    if (const std::optional<ComtradeFiles> files = comtrade_files(path)) {
        ComtradeRecord record = read_comtrade_files(*files, scale);
        Waveform wave = comtrade_waveform(record, files->config, column, record.warnings);
        for (const std::string& warning : record.warnings) {
            std::fprintf(stderr, "harmonode-mdx: warning: %s\n", warning.c_str());
        }
        return wave;
    }
    // Tens of millions of samples fit; a disk image given by mistake does not fill memory.
    const InputFile file(path, {"a waveform", kGibibyte});
    if (looks_like_wav(file.bytes())) return read_wav_waveform(file.bytes(), path, column);
    return read_text_waveform(file.bytes(), path, column);
}

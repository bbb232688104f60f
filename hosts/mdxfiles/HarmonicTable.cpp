#include "hosts/mdxfiles/HarmonicTable.h"

#include "hosts/mdxfiles/EvaluableFrequency.h"
#include "hosts/mdxfiles/SeriesRow.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/waveform/NumberTable.h"
#include "hosts/waveform/RecordError.h"
#include "platform/CCharacters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <numeric>

using program_kit::brief_text;
using program_kit::lower_case;
using waveform::NumberTable;
using waveform::place;
using waveform::read_number_table;
using waveform::record_error;
using waveform::RecordError;
using waveform::RecordSetting;
using waveform::SettingText;

namespace mdxfiles {

namespace {

// The header words understood, and the options, for the messages that ask for them.
const char kHeaderWords[] =
    "a header h, n, k, #, order... or harm... for orders; f, freq... or ...Hz for frequencies";

// The settings that say it, for the same messages, named for the caller to word.
void add_choices(SettingText& message)
{
    message.name(RecordSetting::orders, "orders asked for") << " (harmonic orders, with ";
    message.name(RecordSetting::f0, "the given f0") << ") or ";
    message.name(RecordSetting::frequencies, "frequencies asked for") << " (in Hz) says which";
}

RecordSetting setting_of(FirstColumn column)
{
    return column == FirstColumn::orders ? RecordSetting::orders : RecordSetting::frequencies;
}

// A refusal at a row: why, then the setting that would mend it, in words, and what it does.
RecordError refused_for_want_of(const std::string& at, const std::string& why,
                                RecordSetting setting, const std::string& words,
                                const std::string& then)
{
    SettingText message;
    message << at << why;
    message.name(setting, words) << then;
    return record_error(message);
}

// What the first column's header names, or named_by_header when it names neither.
FirstColumn first_column_from_header(const NumberTable& table)
{
    if (table.names.empty()) return FirstColumn::named_by_header;
    const std::string name = lower_case(table.names.front());
    if (name == "f" || name.find("freq") != std::string::npos ||
        name.find("hz") != std::string::npos) {
        return FirstColumn::frequencies;
    }
    if (name == "h" || name == "n" || name == "k" || name == "#" ||
        name.find("order") != std::string::npos || name.find("harm") != std::string::npos) {
        return FirstColumn::orders;
    }
    return FirstColumn::named_by_header;
}

const char* held(FirstColumn column)
{
    return column == FirstColumn::orders ? "orders" : "frequencies";
}

// What the first column holds: the header's word and the option, which must agree where
// both are there; a table with neither is refused with the choices.
FirstColumn first_column_of(const NumberTable& table, const std::string& file_name,
                            FirstColumn asked)
{
    const FirstColumn named = first_column_from_header(table);
    if (named == FirstColumn::named_by_header && asked == FirstColumn::named_by_header) {
        SettingText message;
        if (table.names.empty()) {
            message << place(file_name, table.row_line(0))
                    << "no header says what the first column holds: ";
        } else {
            message << place(file_name, table.names_line) << "the first column's header \""
                    << table.names.front() << "\" says neither orders nor frequencies: ";
        }
        add_choices(message);
        throw record_error(message << " (or " << kHeaderWords << ")");
    }
    if (named != FirstColumn::named_by_header && asked != FirstColumn::named_by_header &&
        named != asked) {
        SettingText message;
        message << place(file_name, table.names_line) << "the first column's header \""
                << table.names.front() << "\" says " << held(named) << ", ";
        message.name(setting_of(asked), std::string(held(asked)) + " asked for")
            << " says " << held(asked);
        throw record_error(message);
    }
    return named != FirstColumn::named_by_header ? named : asked;
}

}  // namespace

TableResult read_harmonic_table(std::string_view text, const std::string& file_name,
                                const TableRequest& request)
{
    const NumberTable table = read_number_table(text, file_name, request.decimal_comma);
    if (table.column_count() < 3) {
        throw record_error(place(file_name, table.row_line(0)) +
                           std::to_string(table.column_count()) +
                           (table.column_count() == 1 ? " column" : " columns") +
                           ", 3 are needed: order or frequency, magnitude, phase");
    }
    const std::vector<double>& key = table.columns[0];
    const std::vector<double>& magnitude = table.columns[1];
    const std::vector<double>& phase = table.columns[2];
    const std::size_t rows = table.row_count();

    TableResult result;
    result.orders = first_column_of(table, file_name, request.first_column) == FirstColumn::orders;
    if (result.orders && !request.f0) {
        throw refused_for_want_of(file_name,
                                  ": the table gives harmonic orders: ", RecordSetting::f0_value,
                                  "f0 in Hz", " is needed");
    }
    std::vector<double> frequency(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string at = place(file_name, table.row_line(i));
        if (key[i] < 0.0)
            throw record_error(at + (result.orders ? "negative order " : "negative frequency ") +
                               brief_text(key[i], 10));
        if (result.orders && key[i] != std::floor(key[i])) {
            throw record_error(at + "order " + brief_text(key[i], 10) + " is not a whole number");
        }
        frequency[i] = result.orders ? key[i] * *request.f0 : key[i];
        if (!std::isfinite(frequency[i])) {
            throw record_error(at + "order " + brief_text(key[i], 10) + " of f0 " +
                               brief_text(*request.f0, 10) +
                               " Hz is a frequency beyond the largest number " +
                               brief_text(std::numeric_limits<double>::max()));
        }
        if (frequency[i] != 0.0 && magnitude[i] < 0.0) {
            throw record_error(at + "negative magnitude " + brief_text(magnitude[i], 10));
        }
    }
    // A frequency beyond the largest number is told above; one a host can not evaluate here.
    for (std::size_t i = 0; i < rows; ++i) {
        if (const std::optional<std::string> why = unevaluable_frequency_text(frequency[i]))
            throw record_error(place(file_name, table.row_line(i)) + *why);
    }
    // The table's order by frequency; the same frequency twice is a mistake, not a sum.
    std::vector<std::size_t> order(rows);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return frequency[a] < frequency[b]; });
    for (std::size_t i = 1; i < rows; ++i) {
        if (frequency[order[i]] == frequency[order[i - 1]]) {
            throw record_error(place(file_name, table.row_line(order[i])) + "frequency " +
                               brief_text(frequency[order[i]], 10) + " Hz again (first in line " +
                               std::to_string(table.row_line(order[i - 1])) + ")");
        }
    }

    // The fundamental's row.
    std::size_t fundamental = rows;
    if (request.f0) {
        for (std::size_t i = 0; i < rows; ++i) {
            if (std::fabs(frequency[i] - *request.f0) <= 1e-9 * *request.f0) fundamental = i;
        }
    } else {
        for (const std::size_t i : order) {
            if (frequency[i] > 0.0) {
                fundamental = i;
                break;
            }
        }
    }
    // A table of harmonics is a table of the fundamental's harmonics: without its row, f0
    // was given wrong or the table is not what it seems.
    if (fundamental == rows) {
        const bool need_fundamental = request.percent || request.fundamental;
        SettingText message;
        message << file_name << ": no row at the fundamental"
                << (request.f0 ? " " + brief_text(*request.f0, 10) + " Hz" : std::string());
        if (need_fundamental) {
            message << " to take percent or ";
            message.name(RecordSetting::fundamental, "the fundamental asked for") << " against";
        }
        throw record_error(message);
    }
    result.f0 = request.f0 ? *request.f0 : (fundamental < rows ? frequency[fundamental] : 0.0);

    // Every magnitude times one scale: percent of the fundamental, or the fundamental set to MAG.
    double scale = 1.0;
    bool fundamental_absolute = false;
    if (request.percent) {
        if (request.fundamental) {
            scale = *request.fundamental / 100.0;
        } else if (magnitude[fundamental] != 100.0) {
            scale = magnitude[fundamental] / 100.0;
            fundamental_absolute = true;
        } else {
            throw refused_for_want_of(
                place(file_name, table.row_line(fundamental)),
                "the fundamental's row says 100 %: ", RecordSetting::fundamental_value,
                "the fundamental's magnitude asked for", " gives its amplitude");
        }
    } else if (request.fundamental) {
        if (!(magnitude[fundamental] > 0.0)) {
            throw refused_for_want_of(
                place(file_name, table.row_line(fundamental)),
                "the fundamental's magnitude is 0: ", RecordSetting::fundamental,
                "the fundamental asked for", " can not scale it");
        }
        scale = *request.fundamental / magnitude[fundamental];
    }
    const double root_two = std::sqrt(2.0);
    const double to_radians = request.radians ? 1.0 : std::numbers::pi / 180.0;
    for (const std::size_t i : order) {
        double amplitude =
            magnitude[i] * ((fundamental_absolute && i == fundamental) ? 1.0 : scale);
        const bool direct = frequency[i] == 0.0;  // DC: as it is, no phase
        if (request.rms && !direct) amplitude *= root_two;
        if (!std::isfinite(amplitude)) {
            throw record_error(
                place(file_name, table.row_line(i)) + "magnitude " + brief_text(magnitude[i], 10) +
                " gives an amplitude beyond the largest number " +
                brief_text(std::numeric_limits<double>::max()) +
                (request.rms && !direct ? " (RMS times the square root of 2)" : " (scaled)"));
        }
        if (direct) {
            result.rows.push_back({0.0, amplitude, 0.0});
            continue;
        }
        double angle = phase[i] * to_radians;
        if (request.cosine) angle += 0.5 * std::numbers::pi;
        result.rows.push_back({frequency[i], amplitude, wrapped_phase(angle)});
    }
    if (fundamental < rows) {
        const auto row =
            std::find_if(result.rows.begin(), result.rows.end(),
                         [&](const SeriesRow& r) { return r.frequency == frequency[fundamental]; });
        result.fundamental = row->amplitude;
    }
    return result;
}

}  // namespace mdxfiles

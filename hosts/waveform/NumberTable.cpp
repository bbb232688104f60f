#include "hosts/waveform/NumberTable.h"

#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/WorkerThreads.h"
#include "hosts/waveform/RecordError.h"
#include "platform/CCharacters.h"
#include "platform/NumberConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

using program_kit::lower_case;
using program_kit::run_spread;
using program_kit::usable_threads;

namespace waveform {

namespace {

enum class Separator { comma, semicolon, blanks };

// How the lines of numbers are read: their separator, their decimal mark, and which of
// their fields are text columns (skipped).
struct Layout {
    Separator separator = Separator::comma;
    char mark = '.';
    std::vector<bool> text;    // by field; empty: no text columns
    std::string mark_reason;   // how separator and mark were chosen, for messages
    bool comma_asked = false;  // the caller said the decimal mark is a comma
    bool grouping = false;     // points group the digits of decimal-comma numbers ("45.936,4")
    bool has_text() const { return !text.empty(); }
};

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (is_blank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The end of a field that begins with a double quote at begin (RFC 4180: a doubled quote
// inside stands for one): the position after its closing quote, or the line's end.
std::size_t quoted_field_end(std::string_view line, std::size_t begin)
{
    std::size_t at = begin + 1;
    while (at < line.size()) {
        if (line[at] != '"') {
            ++at;
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
            at += 2;
        } else {
            return at + 1;
        }
    }
    return at;
}

// A field's text without the double quotes around it (a field as spreadsheets quote it).
std::string_view inside_quotes(std::string_view field)
{
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        return trim(field.substr(1, field.size() - 2));
    return field;
}

// The position of the first c in line that is not inside double quotes, npos when none.
std::size_t find_unquoted(std::string_view line, char c, std::size_t from = 0)
{
    for (std::size_t at = from; at < line.size(); ++at) {
        if (line[at] == '"') {
            at = quoted_field_end(line, at) - 1;
        } else if (line[at] == c) {
            return at;
        }
    }
    return std::string_view::npos;
}

Separator separator_of(std::string_view line)
{
    if (find_unquoted(line, ',') != std::string_view::npos) return Separator::comma;
    if (find_unquoted(line, ';') != std::string_view::npos) return Separator::semicolon;
    return Separator::blanks;
}

// The fields of a line (already trimmed), a single separator at its end ignored; a field
// in double quotes is its text inside them, separators included.
std::vector<std::string_view> split(std::string_view line, Separator separator)
{
    std::vector<std::string_view> fields;
    if (separator == Separator::blanks) {
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && is_blank(line[at])) ++at;
            if (at == line.size()) break;
            const std::size_t begin = at;
            if (line[at] == '"') at = quoted_field_end(line, at);
            while (at < line.size() && !is_blank(line[at])) ++at;
            fields.push_back(inside_quotes(line.substr(begin, at - begin)));
        }
        return fields;
    }
    const char mark = separator == Separator::comma ? ',' : ';';
    if (!line.empty() && line.back() == mark) line.remove_suffix(1);
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = find_unquoted(line, mark, begin);
        fields.push_back(inside_quotes(
            trim(line.substr(begin, end == std::string_view::npos ? end : end - begin))));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return fields;
}

// The names of a header line whose table is separated by tabs: a blank inside a name
// ("U1 (V)") is part of it, as it is no separator in the lines of numbers.
std::vector<std::string_view> split_at_tabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    while (begin < line.size()) {
        std::size_t end = line.find('\t', begin);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(inside_quotes(trim(line.substr(begin, end - begin))));
        begin = line.find_first_not_of('\t', end);
        if (begin == std::string_view::npos) break;
    }
    return fields;
}

// "45.936,4": digits grouped in threes by points before a decimal comma, as European
// spreadsheets export numbers.
bool has_thousands_points(std::string_view field)
{
    std::size_t at = field.empty() || (field[0] != '+' && field[0] != '-') ? 0 : 1;
    const std::size_t lead = field.find_first_not_of("0123456789", at);
    if (lead == std::string_view::npos || lead == at || lead - at > 3 || field[lead] != '.')
        return false;
    at = lead;
    while (at < field.size() && field[at] == '.') {
        if (field.size() < at + 4 ||
            field.substr(at + 1, 3).find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        at += 4;
    }
    return at < field.size() && field[at] == ',';
}

// The number a whole field holds, its decimal mark a point or a comma; false when the
// field is anything else (with a comma for the mark, also a field holding a point, but
// for points that group its digits in threes when grouping allows them).
bool field_number(std::string_view field, double* value, char mark = '.', bool grouping = false)
{
    if (field.empty()) return false;
    // The number's text with a point for the comma: on the stack for any usual number.
    char short_copy[64];
    std::string long_copy;
    if (mark == ',') {
        const bool grouped = grouping && has_thousands_points(field);
        if (!grouped && field.find('.') != std::string_view::npos) return false;
        char* copy = short_copy;
        if (field.size() > sizeof short_copy) {
            long_copy.assign(field);
            copy = long_copy.data();
        }
        char* copy_end = copy;
        for (const char c : field) {
            if (c != '.') *copy_end++ = c == ',' ? '.' : c;
        }
        field = std::string_view(copy, static_cast<std::size_t>(copy_end - copy));
    }
    const char* stop = nullptr;
    const char* end = field.data() + field.size();
    if (!AtofFromChars(field.data(), end, value, &stop)) return false;
    return stop == end;
}

std::string quoted(std::string_view field)
{
    constexpr std::size_t kShown = 40;
    std::string text = "'";
    for (const char c : field.substr(0, kShown)) {
        text +=
            static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127 ? '?' : c;
    }
    if (field.size() > kShown) text += "...";
    return text + "'";
}

// A header field as a name: quotes around it taken off, a doubled quote inside one.
std::string unquote(std::string_view field)
{
    field = trim(field);
    if (field.size() >= 2 && field.front() == '\'' && field.back() == field.front()) {
        field = trim(field.substr(1, field.size() - 2));
    }
    std::string name;
    for (std::size_t at = 0; at < field.size(); ++at) {
        name += field[at];
        if (field[at] == '"' && at + 1 < field.size() && field[at + 1] == '"') ++at;
    }
    return name;
}

// "nan", "inf", "infinity" or "nan(...)", signed or not, in any case.
bool names_non_finite(std::string_view field)
{
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) field.remove_prefix(1);
    const std::string lower = lower_case(field.substr(0, 16));
    if (lower == "nan" || lower == "inf" || lower == "infinity") return true;
    return lower.rfind("nan(", 0) == 0 && lower.back() == ')';
}

// A field that holds a number in the wrong range or form: an infinity, a NaN, or a
// decimal number beyond the range of a double (the first row of numbers, not a header).
bool is_unusable_number(std::string_view field)
{
    return names_non_finite(field) ||
           (!field.empty() && std::isinf(AtofStrtodC(field.data(), field.data() + field.size())));
}

// "45.936,4: a point before three digits and a comma: thousands separators? use ", for a
// field that holds such a number where the decimal mark was not asked to be a comma: the
// message goes on with the name of that setting (thousands_error).
std::string thousands_problem(std::string_view field)
{
    return std::string(field.substr(0, 40)) +
           ": a point before three digits and a comma: thousands separators? use ";
}

// The table can not be read: problem ("file:line: " and a thousands_problem) names the
// setting of a decimal comma.
RecordError thousands_error(const std::string& problem)
{
    SettingText text;
    text << problem;
    text.name(RecordSetting::decimal_comma, "a decimal comma");
    return record_error(text);
}

// Why a field is not a usable number.
std::string field_problem(std::string_view field, std::size_t index)
{
    const std::string which = "field " + std::to_string(index + 1);
    if (field.empty()) return which + " is empty";
    if (names_non_finite(field)) return which + " is not a finite number: " + quoted(field);
    if (is_unusable_number(field))
        return which + " is beyond the range of a double: " + quoted(field);
    return which + " is not a number: " + quoted(field);
}

// True when the field holds a point, a comma or a semicolon: a separator or decimal mark
// other than the table's may be why it is no number.
bool has_mark(std::string_view field)
{
    return field.find_first_of(".,;") != std::string_view::npos;
}

// Why a field of the lines of numbers is not a number, with the separator and decimal mark
// assumed when the field holds a point, a comma or a semicolon (and not asked for).
std::string field_problem(std::string_view field, std::size_t index, const Layout& layout)
{
    if (!layout.grouping && has_thousands_points(field)) return thousands_problem(field);
    std::string problem = field_problem(field, index);
    if (!layout.mark_reason.empty() && has_mark(field)) problem += " (" + layout.mark_reason + ")";
    return problem;
}

// A line of numbers in a table with text columns or decimal commas, stored as row
// row_index; false when it is anything else.
bool store_fields(std::string_view line, const Layout& layout, const std::vector<double*>& columns,
                  std::size_t row_index, std::vector<std::string_view>& fields)
{
    if (may_hold_more_fields(line, kMostFields)) return false;
    fields = split(line, layout.separator);
    if (fields.size() != (layout.has_text() ? layout.text.size() : columns.size())) return false;
    std::size_t column = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (layout.has_text() && layout.text[i]) continue;
        double value = 0.0;
        if (!field_number(fields[i], &value, layout.mark, layout.grouping)) return false;
        columns[column++][row_index] = value;
    }
    return true;
}

// The fast way through a line of numbers: fields parsed in place and stored as row `row`
// of the columns. False when the line is anything else; the slow way then says why.
bool store_numbers(std::string_view line, Separator separator, const std::vector<double*>& columns,
                   std::size_t row_index, std::vector<double>& row)
{
    row.clear();
    const char* p = line.data();
    const char* const end = p + line.size();
    const char mark = separator == Separator::comma ? ',' : ';';
    while (p != end) {
        while (p != end && is_blank(*p)) ++p;
        if (p == end) break;
        double value = 0.0;
        const char* stop = nullptr;
        if (!AtofFromChars(p, end, &value, &stop)) return false;
        p = stop;
        while (p != end && is_blank(*p)) ++p;
        row.push_back(value);
        if (row.size() > columns.size()) return false;
        if (p == end) break;
        if (separator == Separator::blanks) {
            if (stop == p) return false;  // "1.5V": no blank after the number
            continue;
        }
        if (*p != mark) return false;
        ++p;
        const char* rest = p;
        while (rest != end && is_blank(*rest)) ++rest;
        if (rest == end) break;  // one separator at the line's end
    }
    if (row.size() != columns.size()) return false;
    for (std::size_t i = 0; i < row.size(); ++i) columns[i][row_index] = row[i];
    return true;
}

// One piece of the lines of numbers, read on its own (by a thread of its own for a large
// file) into its place in the columns; its line numbers count from 1 at its first line.
struct Piece {
    std::string_view text;
    std::size_t capacity = 0;   // its lines: the most rows it can have
    std::size_t zero_line = 0;  // the line of a zero byte in it (0: none)
    std::size_t first_row = 0;  // where its rows go in the columns
    std::size_t rows = 0;
    std::vector<std::pair<std::size_t, std::size_t>> line_starts;
    std::size_t lines = 0;
    std::size_t error_line = 0;  // 0: none
    std::string error;
    bool error_after_comma = false;  // a field with a mark, in a table of decimal commas asked for
    bool error_thousands = false;    // a field with thousands separators (thousands_problem)
};

// The line (from 1) of the first zero byte in text, 0 when there is none: a zero byte is
// binary data, which no table of numbers holds.
std::size_t zero_byte_line(std::string_view text)
{
    const void* zero = std::memchr(text.data(), '\0', text.size());
    if (zero == nullptr) return 0;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(zero) - text.data());
    return static_cast<std::size_t>(
               std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
           1;
}

std::string too_many_fields_text()
{
    return "more than " + std::to_string(kMostFields) +
           " fields, the most a line of a table may have";
}

const char kZeroByte[] = "binary data (a zero byte), not a table of numbers";

std::size_t line_count(std::string_view text)
{
    const std::size_t ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// The first round of a piece: its lines, and a zero byte in it.
void survey_piece(Piece& piece)
{
    piece.capacity = line_count(piece.text);
    piece.zero_line = zero_byte_line(piece.text);
    if (piece.zero_line != 0) {
        // Read up to the zero byte's line, so that a fault before it is reported first.
        std::size_t at = 0;
        for (std::size_t line = 1; line < piece.zero_line; ++line)
            at = piece.text.find('\n', at) + 1;
        piece.text = piece.text.substr(0, at);
    }
}

void read_piece(Piece& piece, const Layout& layout, std::vector<std::vector<double>>& columns)
{
    const Separator separator = layout.separator;
    const bool plain = layout.mark == '.' && !layout.has_text();
    std::vector<double*> destinations;
    for (auto& column : columns) destinations.push_back(column.data() + piece.first_row);
    std::vector<double> row;
    std::vector<std::string_view> line_fields;
    std::size_t previous_line = 0;
    std::size_t at = 0;
    const std::string_view text = piece.text;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(at, end - at));
        at = end + 1;
        const std::size_t line_number = ++piece.lines;
        if (line.empty()) continue;
        // A line the fast way does not take (quoted fields) is read field by field.
        if ((!plain || !store_numbers(line, separator, destinations, piece.rows, row)) &&
            !store_fields(line, layout, destinations, piece.rows, line_fields)) {
            piece.error_line = line_number;
            if (may_hold_more_fields(line, kMostFields)) {
                piece.error = too_many_fields_text();
                return;
            }
            const std::vector<std::string_view> fields = split(line, separator);
            const std::size_t field_count = layout.has_text() ? layout.text.size() : columns.size();
            for (std::size_t i = 0; i < fields.size(); ++i) {
                double value = 0.0;
                if (i < layout.text.size() && layout.text[i]) continue;
                if (!field_number(fields[i], &value, layout.mark, layout.grouping)) {
                    piece.error = field_problem(fields[i], i, layout);
                    piece.error_after_comma = layout.comma_asked && has_mark(fields[i]);
                    piece.error_thousands = !layout.grouping && has_thousands_points(fields[i]);
                    return;
                }
            }
            piece.error = std::to_string(fields.size()) +
                          " fields where the lines of numbers before have " +
                          std::to_string(field_count);
            return;
        }
        if (line_number != previous_line + 1 || piece.rows == 0)
            piece.line_starts.emplace_back(piece.rows, line_number);
        previous_line = line_number;
        ++piece.rows;
    }
}

// Splits text into about count pieces that end at line ends.
std::vector<std::string_view> pieces_of(std::string_view text, std::size_t count)
{
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (std::size_t k = 1; k < count && begin < text.size(); ++k) {
        std::size_t end = text.size() / count * k;
        if (end <= begin) continue;
        end = text.find('\n', end);
        if (end == std::string_view::npos) break;
        pieces.push_back(text.substr(begin, end + 1 - begin));
        begin = end + 1;
    }
    if (begin < text.size() || pieces.empty()) pieces.push_back(text.substr(begin));
    return pieces;
}

// Below this many bytes a thread of its own costs more than it saves.
constexpr std::size_t kBytesPerThread = std::size_t{1} << 20;
constexpr unsigned kMostThreads = 16;

// Reads the lines of numbers from text (which begins at line first_line) into the table:
// the pieces' lines counted first, so that each piece has its place in the columns.
void read_numbers(NumberTable& table, std::string_view text, std::size_t first_line,
                  const Layout& layout, std::size_t column_count, const std::string& file_name)
{
    const unsigned cores = usable_threads(kMostThreads);
    const std::size_t count =
        std::max<std::size_t>(1, std::min<std::size_t>(cores, text.size() / kBytesPerThread));
    std::vector<Piece> pieces;
    for (const std::string_view piece_text : pieces_of(text, count)) {
        pieces.emplace_back();
        pieces.back().text = piece_text;
    }
    // Each round on a thread a piece; one piece is read by the calling thread.
    auto each_piece = [&pieces, cores](auto work) {
        run_spread(pieces.size(), cores, [&](std::size_t i) { work(pieces[i]); });
    };
    each_piece([](Piece& piece) { survey_piece(piece); });
    std::size_t capacity = 0;
    for (Piece& piece : pieces) {
        piece.first_row = capacity;
        capacity += piece.capacity;
    }
    // Each column's memory set on a thread of its own: a fresh array pays a page fault for
    // every 4 KiB, which the columns take in parallel.
    table.columns.assign(column_count, {});
    std::vector<std::exception_ptr> failures(column_count);
    auto set_column = [&table, &failures, capacity](std::size_t i) {
        try {
            table.columns[i].resize(capacity);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    run_spread(column_count, capacity * sizeof(double) >= kBytesPerThread ? cores : 1, set_column);
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    each_piece([&layout, &table](Piece& piece) { read_piece(piece, layout, table.columns); });
    std::size_t line = first_line;
    std::size_t rows = 0;
    for (const Piece& piece : pieces) {
        if (piece.error_line != 0 && piece.error_thousands)
            throw thousands_error(place(file_name, line + piece.error_line - 1) + piece.error);
        if (piece.error_line != 0 && piece.error_after_comma) {
            const std::string where = place(file_name, line + piece.error_line - 1) + piece.error;
            throw RecordError(RecordProblem::not_a_number_with_comma,
                              where + " (the decimal mark is a comma, as asked)", where);
        }
        if (piece.error_line != 0)
            throw record_error(place(file_name, line + piece.error_line - 1) + piece.error);
        if (piece.zero_line != 0)
            throw record_error(place(file_name, line + piece.zero_line - 1) + kZeroByte);
        for (const auto& [row, piece_line] : piece.line_starts) {
            const std::size_t global_line = line + piece_line - 1;
            if (!table.line_starts.empty()) {
                const auto& [last_row, last_line] = table.line_starts.back();
                if (global_line == last_line + (rows + row - last_row))
                    continue;  // no jump across pieces
            }
            table.line_starts.emplace_back(rows + row, global_line);
        }
        // Blank lines leave a piece's place partly empty: its rows move up to the last.
        if (piece.first_row != rows) {
            for (auto& column : table.columns) {
                std::copy(
                    column.begin() + static_cast<std::ptrdiff_t>(piece.first_row),
                    column.begin() + static_cast<std::ptrdiff_t>(piece.first_row + piece.rows),
                    column.begin() + static_cast<std::ptrdiff_t>(rows));
            }
        }
        line += piece.lines;
        rows += piece.rows;
    }
    for (auto& column : table.columns) column.resize(rows);
}

// A line read one way: its fields, and which of them have a number's form (a NaN or an
// infinity too: a bad number, not text).
struct LineReading {
    Layout layout;  // the separator and mark it was read with
    std::vector<std::string_view> fields;
    std::vector<bool> numeric;  // by field
    std::size_t numbers = 0;    // numeric fields
};

LineReading read_line(std::string_view line, Separator separator, char mark, bool grouping = false)
{
    LineReading reading;
    reading.layout.separator = separator;
    reading.layout.mark = mark;
    reading.layout.grouping = grouping;
    reading.fields = split(line, separator);
    for (const std::string_view field : reading.fields) {
        double value = 0.0;
        const bool number = field_number(field, &value, mark, grouping);
        const bool numeric = number || is_unusable_number(field);
        reading.numeric.push_back(numeric);
        reading.numbers += numeric ? 1 : 0;
    }
    return reading;
}

// The ways a line may be read, in the order they are tried: with decimal points, the
// separator a comma if the line has one, else a semicolon if it has one, else blanks and
// tabs; then, for a line with a comma, with decimal commas, the separator a semicolon if
// the line has one, else blanks and tabs. With --decimal-comma only the second.
std::vector<LineReading> readings_of(std::string_view line, bool decimal_comma)
{
    std::vector<LineReading> readings;
    if (!decimal_comma) readings.push_back(read_line(line, separator_of(line), '.'));
    if (decimal_comma || line.find(',') != std::string_view::npos) {
        const bool semicolon = line.find(';') != std::string_view::npos;
        readings.push_back(read_line(line, semicolon ? Separator::semicolon : Separator::blanks,
                                     ',', decimal_comma));
    }
    // Spreadsheets quote a number with a decimal comma in a comma-separated line
    // ("0,0001","45,9").
    if (line.find('"') != std::string_view::npos && separator_of(line) == Separator::comma)
        readings.push_back(read_line(line, Separator::comma, ',', decimal_comma));
    return readings;
}

// The first field of a line that holds numbers with thousands separators ("45.936,4"),
// when every field of it is a number read so; none otherwise.
std::optional<std::string_view> thousands_field(std::string_view line)
{
    if (line.find('.') == std::string_view::npos || line.find(',') == std::string_view::npos)
        return std::nullopt;
    const bool semicolon = find_unquoted(line, ';') != std::string_view::npos;
    const Separator separator = semicolon ? Separator::semicolon
                                : find_unquoted(line, ',') != std::string_view::npos
                                    ? Separator::comma
                                    : Separator::blanks;
    const LineReading reading = read_line(line, separator, ',', true);
    if (reading.fields.empty() || reading.numbers != reading.fields.size()) return std::nullopt;
    for (const std::string_view field : reading.fields) {
        if (has_thousands_points(field)) return field;
    }
    return std::nullopt;
}

// Up to count lines that are not blank, trimmed, from text's position at on.
std::vector<std::string_view> lines_after(std::string_view text, std::size_t at, std::size_t count)
{
    std::vector<std::string_view> lines;
    while (at < text.size() && lines.size() < count) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(at, end - at));
        at = end + 1;
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// How many of the next lines must have a line's shape (as many fields, numbers in its
// numbers' places) for it to begin the numbers of a table with text columns: a header
// line such as "x-axis,1,2" is not followed by lines like it.
constexpr std::size_t kShapeLines = 2;

// True when reading begins lines of numbers with text columns: two numbers or more beside
// text, and the next lines (read the same way) have the same shape.
bool begins_text_columns(const LineReading& reading, std::string_view text, std::size_t at)
{
    if (reading.numbers < 2 || reading.numbers == reading.fields.size()) return false;
    const bool open_mark =
        reading.layout.separator != Separator::comma && reading.layout.mark == '.';
    for (const std::string_view line : lines_after(text, at, kShapeLines)) {
        const LineReading next =
            read_line(line, reading.layout.separator, reading.layout.mark, reading.layout.grouping);
        if (next.fields.size() != reading.fields.size()) return false;
        for (std::size_t i = 0; i < next.fields.size(); ++i) {
            // Decimal commas may begin after a first line without a mark ("CH1;0;10").
            double value = 0.0;
            if (reading.numeric[i] && !next.numeric[i] &&
                !(open_mark && field_number(next.fields[i], &value, ',')))
                return false;
        }
    }
    return true;
}

// The reading of a line that begins the lines of numbers, none for a header line: the
// first that gives numbers only (a NaN or an infinity among them is a bad first row, not a
// header), else the one that finds most numbers beside text columns. text from position
// at on holds the lines after it.
const LineReading* first_line_reading(const std::vector<LineReading>& readings,
                                      std::string_view text, std::size_t at)
{
    for (const LineReading& reading : readings) {
        if (!reading.fields.empty() && reading.numbers == reading.fields.size()) return &reading;
    }
    const LineReading* chosen = nullptr;
    for (const LineReading& reading : readings) {
        if (begins_text_columns(reading, text, at) &&
            (chosen == nullptr || reading.numbers > chosen->numbers))
            chosen = &reading;
    }
    return chosen;
}

const char* separator_name(Separator separator)
{
    switch (separator) {
        case Separator::comma:
            return "commas";
        case Separator::semicolon:
            return "semicolons";
        case Separator::blanks:
            break;
    }
    return "blanks and tabs";
}

// "fields separated by semicolons, decimal commas": how a line was read, for messages.
std::string reading_text(const Layout& layout)
{
    return std::string("fields separated by ") + separator_name(layout.separator) +
           (layout.mark == ',' ? ", decimal commas" : ", decimal points");
}

// The decimal mark of a table separated by semicolons or blanks whose first line of
// numbers has none: the first point or comma in a number field of its lines (text from the
// first line of numbers, line_number the line before it); a point when there is none.
void find_decimal_mark(Layout& layout, std::string_view text, std::size_t line_number)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_number;
        if (line.find_first_of(".,") == std::string_view::npos) continue;
        const std::vector<std::string_view> fields = split(trim(line), layout.separator);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i < layout.text.size() && layout.text[i]) continue;
            const std::size_t mark = fields[i].find_first_of(".,");
            if (mark == std::string_view::npos) continue;
            layout.mark = fields[i][mark];
            layout.mark_reason = std::string("the decimal mark is a ") +
                                 (layout.mark == ',' ? "comma" : "point") + ", as in " +
                                 quoted(fields[i]) + " on line " + std::to_string(line_number);
            return;
        }
    }
}

// The names of the header line: split by the separator of the lines of numbers (a tab
// where tabs separate them), the table's semicolon when the header has one, never a comma
// in a table of decimal commas but a comma outside quotes, else as for a line of numbers.
std::vector<std::string_view> header_names(std::string_view header, const Layout& layout,
                                           std::string_view first_numbers)
{
    const bool semicolon = header.find(';') != std::string_view::npos;
    const bool tabs = first_numbers.find('\t') != std::string_view::npos &&
                      header.find('\t') != std::string_view::npos;
    if (layout.separator == Separator::blanks && tabs) return split_at_tabs(header);
    if (layout.separator == Separator::semicolon && semicolon)
        return split(header, Separator::semicolon);
    if (layout.separator == Separator::comma) return split(header, separator_of(header));
    if (layout.mark == ',')
        return split(header, semicolon ? Separator::semicolon : Separator::blanks);
    return split(header, separator_of(header));
}

// The message for a text without a line of numbers: what stopped its last line that is
// not blank, read the way that finds most numbers in it.
std::string no_line_of_numbers(const std::string& file_name, std::string_view last_line,
                               std::size_t last_line_number, bool decimal_comma)
{
    if (last_line_number == 0) return file_name + ": no line of numbers";
    // On a tie a line with a semicolon is told of as separated by semicolons.
    const bool semicolon = last_line.find(';') != std::string_view::npos;
    LineReading best;
    for (LineReading& reading : readings_of(last_line, decimal_comma)) {
        if (best.fields.empty() || reading.numbers > best.numbers ||
            (reading.numbers == best.numbers && semicolon))
            best = std::move(reading);
    }
    if (best.fields.empty()) return file_name + ": no line of numbers";
    std::size_t stop = 0;
    while (stop + 1 < best.fields.size() && best.numeric[stop]) ++stop;
    return place(file_name, last_line_number) + "no line of numbers: the last line's " +
           field_problem(best.fields[stop], stop) + ", and it has " + std::to_string(best.numbers) +
           " of the 2 numbers a line beside text columns needs" + " (read as " +
           reading_text(best.layout) + ")";
}

}  // namespace

bool may_hold_more_fields(std::string_view line, std::size_t most)
{
    // Every field but the first follows a separator (a comma, a semicolon or a run of
    // blanks): fields are at most one more than the separators.
    std::size_t separators = 0;
    bool after_blank = false;
    for (const char c : line) {
        const bool blank = is_blank(c);
        const bool separates = c == ',' || c == ';' || (blank && !after_blank);
        after_blank = blank;
        if (separates && ++separators >= most) return true;
    }
    return false;
}

std::string place(const std::string& file_name, std::size_t line)
{
    return file_name + ":" + std::to_string(line) + ": ";
}

NumberTable read_number_table(std::string_view text, const std::string& file_name,
                              bool decimal_comma)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    NumberTable table;
    std::string_view last_header;
    std::size_t last_header_line = 0;
    std::size_t line_number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t line_begin = at;
        std::size_t end_of_line = text.find('\n', at);
        if (end_of_line == std::string_view::npos) end_of_line = text.size();
        const std::string_view line = trim(text.substr(at, end_of_line - at));
        at = end_of_line + 1;
        ++line_number;
        if (zero_byte_line(line) != 0)
            throw record_error(place(file_name, line_number) + kZeroByte);
        if (line.empty()) continue;
        if (may_hold_more_fields(line, kMostFields)) {
            throw record_error(place(file_name, line_number) + too_many_fields_text());
        }
        if (const std::optional<std::string_view> grouped = thousands_field(line);
            grouped && !decimal_comma)
            throw thousands_error(place(file_name, line_number) + thousands_problem(*grouped));
        const std::vector<LineReading> readings = readings_of(line, decimal_comma);
        const LineReading* chosen = first_line_reading(readings, text, at);
        if (chosen == nullptr) {
            last_header = line;
            last_header_line = line_number;
            continue;
        }
        Layout layout = chosen->layout;
        if (chosen->numbers != chosen->fields.size()) {
            for (const bool numeric : chosen->numeric) layout.text.push_back(!numeric);
        }
        for (std::size_t i = 0; i < chosen->fields.size(); ++i) {
            double value = 0.0;
            if (!chosen->numeric[i] ||
                field_number(chosen->fields[i], &value, layout.mark, layout.grouping))
                continue;
            throw record_error(place(file_name, line_number) + field_problem(chosen->fields[i], i));
        }
        if (decimal_comma) {
            layout.comma_asked = true;
        } else if (layout.separator == Separator::comma) {
            layout.mark_reason = "the separator is a comma, as on line " +
                                 std::to_string(line_number) + ", the decimal mark a " +
                                 (layout.mark == ',' ? "comma inside quotes" : "point");
        } else {
            find_decimal_mark(layout, text.substr(line_begin), line_number - 1);
        }
        for (std::size_t i = 0; i < chosen->fields.size(); ++i) {
            if (!layout.has_text() || !layout.text[i]) table.fields.push_back(i);
        }
        table.field_count = chosen->fields.size();
        table.decimal_comma = layout.mark == ',';
        if (last_header_line != 0) {
            for (const std::string_view name : header_names(last_header, layout, line)) {
                table.names.push_back(unquote(name));
            }
            table.names_line = last_header_line;
        }
        // The numbers from this line on, read again with the rest.
        read_numbers(table, text.substr(line_begin), line_number, layout, table.fields.size(),
                     file_name);
        return table;
    }
    if (line_number == 0)
        throw record_error(file_name + ": no line of numbers (the file is empty)");
    const std::string why =
        no_line_of_numbers(file_name, last_header, last_header_line, decimal_comma);
    // Only a line read in every way has the reading told of (why ends in its parenthesis).
    if (decimal_comma && why.back() == ')') {
        const std::string where = why.substr(0, why.size() - 1);
        throw RecordError(RecordProblem::no_numbers_with_comma, where + ", as asked)", where);
    }
    throw record_error(why);
}

std::size_t NumberTable::row_line(std::size_t row) const
{
    auto start =
        std::upper_bound(line_starts.begin(), line_starts.end(), std::make_pair(row, SIZE_MAX));
    if (start == line_starts.begin()) return 0;
    --start;
    return start->second + (row - start->first);
}

}  // namespace waveform

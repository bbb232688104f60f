#include "hosts/mdxtool/NumberTable.h"

#include "hosts/common/HostError.h"
#include "platform/CCharacters.h"
#include "platform/NumberConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

enum class Separator { comma, semicolon, blanks };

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

Separator separator_of(std::string_view line)
{
    if (line.find(',') != std::string_view::npos) return Separator::comma;
    if (line.find(';') != std::string_view::npos) return Separator::semicolon;
    return Separator::blanks;
}

// The fields of a line (already trimmed), a single separator at its end ignored.
std::vector<std::string_view> split(std::string_view line, Separator separator)
{
    std::vector<std::string_view> fields;
    if (separator == Separator::blanks) {
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && is_blank(line[at])) ++at;
            if (at == line.size()) break;
            const std::size_t begin = at;
            while (at < line.size() && !is_blank(line[at])) ++at;
            fields.push_back(line.substr(begin, at - begin));
        }
        return fields;
    }
    const char mark = separator == Separator::comma ? ',' : ';';
    if (!line.empty() && line.back() == mark) line.remove_suffix(1);
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = line.find(mark, begin);
        fields.push_back(
            trim(line.substr(begin, end == std::string_view::npos ? end : end - begin)));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return fields;
}

// The number a whole field holds; false when the field is anything else.
bool field_number(std::string_view field, double* value)
{
    if (field.empty()) return false;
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

std::string unquote(std::string_view field)
{
    field = trim(field);
    if (field.size() >= 2 && (field.front() == '"' || field.front() == '\'') &&
        field.back() == field.front()) {
        field = trim(field.substr(1, field.size() - 2));
    }
    return std::string(field);
}

// "nan", "inf", "infinity" or "nan(...)", signed or not, in any case.
bool names_non_finite(std::string_view field)
{
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) field.remove_prefix(1);
    std::string lower(field.substr(0, 16));
    for (char& c : lower) c = ToLowerC(c);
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

void read_piece(Piece& piece, Separator separator, std::vector<std::vector<double>>& columns)
{
    std::vector<double*> destinations;
    for (auto& column : columns) destinations.push_back(column.data() + piece.first_row);
    std::vector<double> row;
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
        if (!store_numbers(line, separator, destinations, piece.rows, row)) {
            piece.error_line = line_number;
            const std::vector<std::string_view> fields = split(line, separator);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                double value = 0.0;
                if (!field_number(fields[i], &value)) {
                    piece.error = field_problem(fields[i], i);
                    return;
                }
            }
            piece.error = std::to_string(fields.size()) +
                          " fields where the lines of numbers before have " +
                          std::to_string(columns.size());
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
                  Separator separator, std::size_t column_count, const std::string& file_name)
{
    const unsigned cores =
        std::max(1u, std::min(kMostThreads, std::thread::hardware_concurrency()));
    const std::size_t count =
        std::max<std::size_t>(1, std::min<std::size_t>(cores, text.size() / kBytesPerThread));
    std::vector<Piece> pieces;
    for (const std::string_view piece_text : pieces_of(text, count)) {
        pieces.emplace_back();
        pieces.back().text = piece_text;
    }
    // Each round on a thread a piece; one piece is read by the calling thread.
    auto each_piece = [&pieces](auto work) {
        if (pieces.size() == 1) return work(pieces[0]);
        std::vector<std::thread> threads;
        for (Piece& piece : pieces) threads.emplace_back([&piece, &work] { work(piece); });
        for (std::thread& thread : threads) thread.join();
    };
    each_piece([](Piece& piece) { survey_piece(piece); });
    std::size_t capacity = 0;
    for (Piece& piece : pieces) {
        piece.first_row = capacity;
        capacity += piece.capacity;
    }
    table.columns.assign(column_count, {});
    for (auto& column : table.columns) column.resize(capacity);
    each_piece([separator, &table](Piece& piece) { read_piece(piece, separator, table.columns); });
    std::size_t line = first_line;
    std::size_t rows = 0;
    for (const Piece& piece : pieces) {
        if (piece.error_line != 0)
            throw usage_error(place(file_name, line + piece.error_line - 1) + piece.error);
        if (piece.zero_line != 0)
            throw usage_error(place(file_name, line + piece.zero_line - 1) + kZeroByte);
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

}  // namespace

std::string place(const std::string& file_name, std::size_t line)
{
    return file_name + ":" + std::to_string(line) + ": ";
}

NumberTable read_number_table(std::string_view text, const std::string& file_name)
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
        if (zero_byte_line(line) != 0) throw usage_error(place(file_name, line_number) + kZeroByte);
        if (line.empty()) continue;
        const Separator candidate = separator_of(line);
        const std::vector<std::string_view> fields = split(line, candidate);
        bool numbers = !fields.empty();
        std::size_t bad_field = 0;
        for (std::size_t i = 0; i < fields.size() && numbers; ++i) {
            double value = 0.0;
            numbers = field_number(fields[i], &value);
            bad_field = i;
        }
        if (!numbers) {
            // A line of numbers but for a NaN or an infinity is a bad first row, not a header.
            bool only_unusable = true;
            for (std::size_t i = 0; i < fields.size() && only_unusable; ++i) {
                double value = 0.0;
                only_unusable = field_number(fields[i], &value) || is_unusable_number(fields[i]);
            }
            if (only_unusable) {
                throw usage_error(place(file_name, line_number) +
                                  field_problem(fields[bad_field], bad_field));
            }
            last_header = line;
            last_header_line = line_number;
            continue;
        }
        if (last_header_line != 0) {
            for (const std::string_view name : split(last_header, separator_of(last_header))) {
                table.names.push_back(unquote(name));
            }
            table.names_line = last_header_line;
        }
        // The numbers from this line on, read again with the rest.
        read_numbers(table, text.substr(line_begin), line_number, candidate, fields.size(),
                     file_name);
        return table;
    }
    throw usage_error(file_name + ": no line of numbers" +
                      (line_number == 0 ? std::string(" (the file is empty)") : ""));
}

std::size_t NumberTable::row_line(std::size_t row) const
{
    auto start =
        std::upper_bound(line_starts.begin(), line_starts.end(), std::make_pair(row, SIZE_MAX));
    if (start == line_starts.begin()) return 0;
    --start;
    return start->second + (row - start->first);
}

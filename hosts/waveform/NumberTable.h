// Tables of numbers as measuring instruments, simulators and people write them: lines of
// fields separated by commas, semicolons, or blanks and tabs, after any number of header
// lines. Shared by the waveform reader (oscilloscope CSV, harmonode-sim and -spice CSV,
// ngspice wrdata) and the harmonic-table reader.
//
// The numbers begin at the first line whose fields are all numbers, or that holds two
// numbers or more beside text and is followed by two lines with numbers in the same fields
// (a table with text columns: a channel label, a timestamp); the lines before it are the
// header, and the last of them that is not blank gives the columns' names. From there on
// every line that is not blank must hold the same number of fields, each a finite decimal
// number but in the text columns, which are skipped (spaces around a field are allowed, a
// single separator at a line's end is ignored).
//
// The separator and the decimal mark are those of the first line of numbers, which is read
// first with decimal points and a comma for the separator if it has one, else a semicolon
// if it has one, else blanks and tabs; failing that, when it has a comma, with decimal
// commas and a semicolon for the separator if it has one, else blanks and tabs. So "1,500"
// is two numbers, 1 and 500, and "1,5;2,5" is 1.5 and 2.5. In a table separated by
// semicolons or blanks the first point or comma in a number decides the decimal mark for
// all lines ("0;10" then "0,0001;10,2" is a table of decimal commas); the other mark in a
// number is then an error that says which mark was assumed and why. With decimal_comma
// (--decimal-comma) the comma is always the decimal mark, never a separator: "1,500" is 1.5.
//
// A large file's lines of numbers are read in pieces by several threads at once (number
// conversion is most of the reading of a waveform of a million samples).
#ifndef HARMONODE_HOSTS_WAVEFORM_NUMBERTABLE_H
#define HARMONODE_HOSTS_WAVEFORM_NUMBERTABLE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace waveform {

class NumberTable {
public:
    // The header line's fields, one per column, trimmed and unquoted; empty when the
    // numbers begin on the first line. May hold fewer or more names than columns.
    std::vector<std::string> names;
    // The line number of the header line that gave the names (0: none).
    std::size_t names_line = 0;
    // Column by column, all of the same length: the fields that hold numbers.
    std::vector<std::vector<double>> columns;
    // The field (from 0) each column comes from: 0, 1, 2, ... but for the text columns.
    std::vector<std::size_t> fields;
    // The fields of a line of numbers, text columns included.
    std::size_t field_count = 0;
    // The numbers' decimal mark is a comma.
    bool decimal_comma = false;

    std::size_t row_count() const { return columns.empty() ? 0 : columns[0].size(); }
    std::size_t column_count() const { return columns.size(); }
    // The line number (from 1) of a row, for messages about it.
    std::size_t row_line(std::size_t row) const;

    // Rows whose line is not the line after the previous row's (the first row, rows after
    // blank lines), as (row, line), by row: one entry for most files instead of one a row.
    std::vector<std::pair<std::size_t, std::size_t>> line_starts;
};

// Reads the table from text; file_name names the file in messages. Throws RecordError
// "file:line: what is wrong" for binary data, a field that is not a finite
// number, a line with another number of fields, or text without a line of numbers (which
// says which field of the last line stopped it, and how that line was read).
NumberTable read_number_table(std::string_view text, const std::string& file_name,
                              bool decimal_comma = false);

// The most fields a line of a table may have: the columns' own bookkeeping (a few dozen
// bytes each) stays far below the numbers' memory, so that reading a table takes at most
// a small multiple of the file's size whatever its shape. A line that may hold more is
// refused before it is split.
inline constexpr std::size_t kMostFields = 65536;

// Whether line may hold more than most fields, by its separators (commas, semicolons,
// blanks) alone.
bool may_hold_more_fields(std::string_view line, std::size_t most);

// "file:line: " for messages about a place in a file.
std::string place(const std::string& file_name, std::size_t line);

}  // namespace waveform

#endif

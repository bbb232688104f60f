// Tables of numbers as measuring instruments, simulators and people write them: lines of
// fields separated by commas, semicolons, or blanks and tabs, after any number of header
// lines. Shared by the waveform reader (oscilloscope CSV, harmonode-sim and -spice CSV,
// ngspice wrdata) and the harmonic-table reader.
//
// The numbers begin at the first line whose fields are all numbers; the lines before it
// are the header, and the last of them that is not blank gives the columns' names. From
// there on every line that is not blank must hold the same number of fields, each a finite
// decimal number (spaces around a field are allowed, a single separator at a line's end
// is ignored). The separator is that of the first line of numbers: a comma if it has one,
// else a semicolon if it has one, else blanks and tabs.
//
// A large file's lines of numbers are read in pieces by several threads at once (number
// conversion is most of the reading of a waveform of a million samples).
#ifndef HARMONODE_HOSTS_MDXTOOL_NUMBERTABLE_H
#define HARMONODE_HOSTS_MDXTOOL_NUMBERTABLE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class NumberTable {
public:
    // The header line's fields, one per column, trimmed and unquoted; empty when the
    // numbers begin on the first line. May hold fewer or more names than columns.
    std::vector<std::string> names;
    // The line number of the header line that gave the names (0: none).
    std::size_t names_line = 0;
    // Column by column, all of the same length.
    std::vector<std::vector<double>> columns;

    std::size_t row_count() const { return columns.empty() ? 0 : columns[0].size(); }
    std::size_t column_count() const { return columns.size(); }
    // The line number (from 1) of a row, for messages about it.
    std::size_t row_line(std::size_t row) const;

    // Rows whose line is not the line after the previous row's (the first row, rows after
    // blank lines), as (row, line), by row: one entry for most files instead of one a row.
    std::vector<std::pair<std::size_t, std::size_t>> line_starts;
};

// Reads the table from text; file_name names the file in messages. Throws HostError
// (kExitUsage) "file:line: what is wrong" for binary data, a field that is not a finite
// number, a line with another number of fields, or text without a line of numbers.
NumberTable read_number_table(std::string_view text, const std::string& file_name);

// "file:line: " for messages about a place in a file.
std::string place(const std::string& file_name, std::size_t line);

#endif

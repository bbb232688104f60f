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
#ifndef HARMONODE_HOSTS_MDXTOOL_NUMBERTABLE_H
#define HARMONODE_HOSTS_MDXTOOL_NUMBERTABLE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct NumberTable {
    // The header line's fields, one per column, trimmed and unquoted; empty when the
    // numbers begin on the first line. May hold fewer or more names than columns.
    std::vector<std::string> names;
    // Column by column, all of the same length.
    std::vector<std::vector<double>> columns;
    // The line number (from 1) of each row, for messages about a row.
    std::vector<std::size_t> row_lines;
    // The line number of the header line that gave the names (0: none).
    std::size_t names_line = 0;

    std::size_t row_count() const { return row_lines.size(); }
    std::size_t column_count() const { return columns.size(); }
};

// Reads the table from text; file_name names the file in messages. Throws ToolError
// (kToolUsage) "file:line: what is wrong" for binary data, a field that is not a finite
// number, a line with another number of fields, or text without a line of numbers.
NumberTable read_number_table(std::string_view text, const std::string& file_name);

// "file:line: " for messages about a place in a file.
std::string place(const std::string& file_name, std::size_t line);

#endif

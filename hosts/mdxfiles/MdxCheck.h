// The MDX checker: reads a file through the model library's own MDX reading (mdx/: the
// same name resolution, header keys, line ends, number conversion and table), listening
// to what it accepts without a word, and reports, one finding each, what the library
// would refuse (with the very message it sends) and what it would silently accept
// although it is surely not what was meant. Hosts that hand files to the library
// (harmonode-sim, harmonode-spice) run it before the load and print the findings as
// warnings; the library's own behaviour is never changed by it.
//
// Errors: the library refuses the file, or loads a table that is surely wrong (no keys,
// no LEN:=, fewer rows than LEN:=, a field that is not entirely a number, binary data that
// end early or inside a value, a value that is not finite, a zero frequency after the
// first row, binary data without DIM:=, line ends of a carriage return alone, a UTF-16
// file, a byte-order mark in front of the data).
// Warnings: the table is what the file says but something is odd (more rows than
// LEN:=, DIM:= above 3, an unknown key, a negative or repeated frequency, a DC row with a
// phase, a row above the Nyquist frequency of the time step, a byte-order mark before the
// header).
#ifndef HARMONODE_HOSTS_MDXFILES_MDXCHECK_H
#define HARMONODE_HOSTS_MDXFILES_MDXCHECK_H

#include "hosts/mdxfiles/SeriesRow.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mdxfiles {

enum class FindingSeverity { warning, error };

struct CheckFinding {
    FindingSeverity severity = FindingSeverity::error;
    std::string file;        // the name the library opens (resolved)
    std::uint64_t line = 0;  // line of the file, from 1; 0 when the finding has no line
    std::string text;        // what is wrong, in plain words
};

// The finding on a file whose check ran out of memory.
inline constexpr char kCheckOutOfMemoryText[] =
    "not enough memory to check the file: the check was not completed";

// "file:line: text" ("file: text" without a line).
std::string format_finding(const CheckFinding& finding);

struct CheckOptions {
    // What the host's getPATH answers: the directory a bare name is looked up in. None:
    // the host has no directory and a bare name stays relative to the working directory.
    std::optional<std::string> host_directory;
    // The simulation's time step: rows above the Nyquist frequency 1/(2·dt) are reported.
    std::optional<double> time_step;
    // The rows the result is to hold: none by default, so that the check holds a bounded
    // state whatever the file's size; up to this many, or kKeepAllRows for every row (one
    // copy of the table). A table with more rows than asked for is judged all the same and
    // leaves MdxCheckResult::rows empty.
    std::size_t rows_to_keep = 0;
};

inline constexpr std::size_t kKeepAllRows = static_cast<std::size_t>(-1);

// Repeated frequencies are sought among the first this many distinct frequencies of a
// table, and between neighbouring rows everywhere: the check's memory stays bounded.
inline constexpr std::size_t kDistinctFrequencyLimit = 65536;

struct MdxCheckResult {
    std::string file;       // the resolved name (for a pair the .mdk file)
    std::string data_file;  // where the rows are read from (the .mda file of a pair)
    // False when the file cannot be opened or read at all (a missing file, a name too
    // long, a read fault): the program's exit status 2.
    bool readable = true;
    // True when the library's load of this file fails; library_message is then the one
    // line it sends to the host, word for word.
    bool library_refuses = false;
    std::optional<std::string> library_message;
    // False when the name does not fit the library's buffers once resolved (the library
    // then says it "can not be opend").
    bool name_fits = true;
    std::vector<CheckFinding> findings;
    // False when the check itself ran out of memory: findings then hold the one error that
    // says so, readable is false, and nothing is known of what the library would do.
    bool completed = true;
    // The rows of the library's table that are the file's own (a binary block that ends
    // early leaves the others at 0, which are neither judged nor counted).
    std::uint64_t row_count = 0;
    // More distinct frequencies than kDistinctFrequencyLimit: repeats of the later ones
    // were sought between neighbouring rows only.
    bool repeats_bounded = false;
    // The table the library loads, row by row, bit for bit, when CheckOptions::rows_to_keep
    // asks for row_count rows or more; complete whenever no finding is an error.
    std::vector<SeriesRow> rows;

    bool has_errors() const;
    bool has_warnings() const;
};

// The name the library opens for CH on this platform, resolved by the library's own rules
// (for a pair the .mdk file, *pair set); none when it does not fit the library's buffers.
std::optional<std::string> resolved_mdx_name(const std::string& name,
                                             const std::optional<std::string>& host_directory,
                                             bool* pair = nullptr);

// Checks the file that an instance's CH parameter names, reading it as the library does
// but holding only a window of its rows at a time. Never throws: not for anything a file
// holds, nor when memory runs out (the result is then not completed); findings beyond a
// few hundred are summed up in one last finding.
MdxCheckResult check_mdx_file(const std::string& name, const CheckOptions& options);

}  // namespace mdxfiles

#endif

// Writing MDX files: the rows of a Fourier series as text, as raw 8-byte or 4-byte values,
// or as a .mdk/.mda pair (8-byte values in the .mda file). Every file the library reads
// back gives the rows written (text with %.17g and 8-byte values exactly; 4-byte values
// rounded to single precision).
//
// Files appear whole or not at all (hosts/common/OutputFile.h).
#ifndef HARMONODE_HOSTS_MDXTOOL_MDXWRITER_H
#define HARMONODE_HOSTS_MDXTOOL_MDXWRITER_H

#include "hosts/common/HostError.h"
#include "hosts/mdxtool/SeriesRow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MdxFormat { text, binary8, binary4, pair };

// "text", "binary8", "binary4" or "pair"; none for anything else.
std::optional<MdxFormat> parse_mdx_format(std::string_view name);
// The names parse_mdx_format takes, for help texts and messages: "text|binary8|binary4|pair".
const char* mdx_format_names();

struct MdxWriteResult {
    // The files written, in the order they were renamed into place (two for a pair).
    std::vector<std::string> files;
    // binary4 only: how many values single precision could not hold exactly.
    std::uint64_t values_rounded = 0;
};

// Writes the rows to path. For a pair, path may end in .mdk, .mda or neither; both files
// are written beside it with those extensions. At least one row is needed (the library
// refuses a table of no rows). Throws HostError (status 1) naming the file when it
// cannot be written; nothing is left at the final names then.
MdxWriteResult write_mdx(const std::string& path, const std::vector<SeriesRow>& rows,
                         MdxFormat format);

// Ends a summary line of what was written: " written to FILE" (" and FILE" for the second of
// a pair) and a line break, then for binary4 how many values lost precision, on stdout.
void print_files_written(const MdxWriteResult& written);

// Runs writing, which writes through OutputFile; a file that can not be written ends the
// program with status 1, as every failed output of harmonode-mdx does.
template <typename Writing>
void write_tool_output(Writing&& writing)
{
    try {
        writing();
    } catch (const HostError& error) {
        throw run_failure(error.what());
    }
}

#endif

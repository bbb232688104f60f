// Writing MDX files: the rows of a Fourier series as text, as raw 8-byte or 4-byte values,
// or as a .mdk/.mda pair (8-byte values in the .mda file). Every file the library reads
// back gives the rows written (text with %.17g and 8-byte values exactly; 4-byte values
// rounded to single precision).
//
// binary4 holds a value as the nearest 4-byte float: a value beyond the largest one
// (3.40282e+38, or rather what rounds beyond it) would be an infinity and is refused; a
// nonzero value below half the smallest one (1.4013e-45, a subnormal) becomes 0, which is
// counted apart from the values that merely lose digits.
//
// Files appear whole or not at all (hosts/program_kit/OutputFile.h). What was written is told,
// and a refusal ends a program, by the commands (MdxWriteReport.h).
#ifndef HARMONODE_HOSTS_MDXFILES_MDXWRITER_H
#define HARMONODE_HOSTS_MDXFILES_MDXWRITER_H

#include "hosts/mdxfiles/SeriesRow.h"
#include "hosts/program_kit/OutputSet.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mdxfiles {

enum class MdxFormat { text, binary8, binary4, pair };

// "text", "binary8", "binary4" or "pair"; none for anything else.
std::optional<MdxFormat> parse_mdx_format(std::string_view name);
// The names parse_mdx_format takes, for help texts and messages: "text|binary8|binary4|pair".
const char* mdx_format_names();

struct MdxWriteResult {
    // The files written, in the order they were renamed into place (two for a pair).
    std::vector<std::string> files;
    // binary4 only: the values written, those single precision rounded to another nonzero
    // value, and the nonzero ones it holds only as 0.
    bool single_precision = false;
    std::uint64_t values_written = 0;
    std::uint64_t values_rounded = 0;
    std::uint64_t values_zeroed = 0;
    // The first value that became 0, for the warning: "row 2: the amplitude 1e-50".
    std::string first_zeroed;
};

// Why nothing was written: "file: what is wrong" (no rows, a value the format can not hold,
// a file that can not be written).
class MdxWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One table of a set written together: the file's name and its rows.
struct MdxTable {
    std::string path;
    const std::vector<SeriesRow>* rows = nullptr;
};

// Writes the rows to path. For a pair, path may end in .mdk, .mda or neither; both files
// are written beside it with those extensions. At least one row is needed (the library
// refuses a table of no rows). Throws MdxWriteError naming the file when it cannot be
// written; nothing is left at the final names then.
MdxWriteResult write_mdx(const std::string& path, const std::vector<SeriesRow>& rows,
                         MdxFormat format);

// Writes several tables as one set, each as write_mdx writes it: every value of every table
// is checked before anything is written, and the files are put in place as one
// (OutputSet.h): all of them, or none and every existing one as it was. One result per table.
// A pair needs names of its own: OUT "-" or a device is refused (MdxWriteError).
std::vector<MdxWriteResult> write_mdx_set(const std::vector<MdxTable>& tables, MdxFormat format);

// The same into a set the caller commits, with other files of its own (pictures).
std::vector<MdxWriteResult> add_mdx_set(program_kit::OutputSet& set,
                                        const std::vector<MdxTable>& tables, MdxFormat format);

// The name of one file of a set made from one OUT: suffix before OUT's extension, so that
// the extension stays what it was ("wave.mdx", "-a": "wave-a.mdx"; "set.mdk": "set-a.mdk",
// whose pair is set-a.mdk and set-a.mda; "wave": "wave-a"). Only the file name's last
// extension counts ("run.1/wave": "run.1/wave-a").
std::string file_name_of_set(const std::string& out, const std::string& suffix);

}  // namespace mdxfiles

#endif

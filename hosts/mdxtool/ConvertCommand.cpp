// harmonode-mdx convert: an MDX file rewritten in another layout, row for row and exactly.
#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/mdxtool/CheckedTable.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/FormatOption.h"
#include "hosts/mdxtool/MdxWriteReport.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/OutputSet.h"

#include <cstdio>
#include <string>

using mdxfiles::MdxFormat;
using mdxfiles::MdxWriteResult;
using mdxfiles::SeriesRow;
using mdxfiles::write_mdx;
using program_kit::answer_help_or_version;
using program_kit::CommandLine;
using program_kit::kExitDone;
using program_kit::OptionForm;
using program_kit::refuse_nameless_set;

namespace mdxtool {

namespace {

const char kConvertHelp[] =
    R"(Usage: harmonode-mdx convert IN -o OUT --format text|binary8|binary4|pair
Rewrites the MDX file IN in another layout, with the rows the Harmonode library reads
from IN: text (every value with %.17g, so it reads back bit for bit), binary8 (8-byte
values, bit for bit), binary4 (4-byte values), or a pair (OUT.mdk header and OUT.mda
8-byte data; OUT may end in .mdk or .mda). IN is read through the checker: its warnings
are printed, a file with errors is refused. OUT appears whole or not at all.

binary4 holds each value as the nearest 4-byte float. A value beyond the largest one
(3.40282e+38) is refused with its row, and nothing is written; the program says how many
values lost precision, and apart from them how many nonzero values became 0 (below the
smallest 4-byte float, 1.4013e-45), with a warning naming the first.

  -o OUT           the file to write
  --format FORMAT  text, binary8, binary4 or pair
  -h, --help       this text
  --version        the program's version

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o OUT); each
option is given once.

Exit status: 0 written, 1 IN has errors or OUT can not be written, 2 usage error or IN
can not be read.
)";

}  // namespace

int run_convert_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "convert"},
                           {{"-o", OptionForm::kWithValue}, {"--format", OptionForm::kWithValue}},
                           arguments);
    if (const std::optional<int> answered = answer_help_or_version(line, kConvertHelp)) {
        return *answered;
    }
    const std::string input = line.one_argument("input file");
    const std::string output = line.needed_text("-o", "OUT");
    const std::optional<MdxFormat> format = format_option(line);
    if (!format) throw line.usage("--format FORMAT is needed");
    if (*format == MdxFormat::pair) refuse_nameless_set(output, "the two files of a pair");
    return run_on_checked_table("convert", input, [&](const std::vector<SeriesRow>& rows) {
        const MdxWriteResult written =
            write_tool_output([&] { return write_mdx(output, rows, *format); });
        for (const std::string& file : written.files) {
            std::printf("%zu rows written to %s\n", rows.size(), file.c_str());
        }
        print_single_precision_losses(written);
        return kExitDone;
    });
}

}  // namespace mdxtool

// harmonode-mdx convert: an MDX file rewritten in another layout, row for row and exactly.
#include "hosts/mdxtool/CheckedTable.h"
#include "hosts/mdxtool/CommandArguments.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/MdxWriter.h"
#include "hosts/mdxtool/ToolError.h"

#include <cstdio>
#include <string>

namespace {

const char kConvertHelp[] =
    R"(Usage: harmonode-mdx convert IN -o OUT --format text|binary8|binary4|pair
Rewrites the MDX file IN in another layout, with the rows the Harmonode library reads
from IN: text (every value with %.17g, so it reads back bit for bit), binary8 (8-byte
values, bit for bit), binary4 (4-byte values; the program says how many values single
precision could not hold), or a pair (OUT.mdk header and OUT.mda 8-byte data; OUT may end
in .mdk or .mda). IN is read through the checker: its warnings are printed, a file with
errors is refused. OUT appears whole or not at all.

  -o OUT           the file to write
  --format FORMAT  text, binary8, binary4 or pair
  --help           this text

Exit status: 0 written, 1 IN has errors or OUT can not be written, 2 usage error or IN
can not be read.
)";

}  // namespace

int run_convert_command(const CommandArguments& arguments)
{
    std::string input;
    std::string output;
    std::optional<MdxFormat> format;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            std::fputs(kConvertHelp, stdout);
            return kToolDone;
        }
        if (argument == "-o") {
            output = option_value("convert", arguments, &i);
        } else if (argument == "--format") {
            const std::string& name = option_value("convert", arguments, &i);
            format = parse_mdx_format(name);
            if (!format) {
                throw tool_usage_error("convert: --format '" + name + "' is none of " +
                                       mdx_format_names());
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            throw tool_usage_error("convert: unknown option '" + argument +
                                   "' (see harmonode-mdx convert --help)");
        } else if (input.empty()) {
            input = argument;
        } else {
            throw tool_usage_error("convert: one input file only ('" + argument + "' is a second)");
        }
    }
    if (input.empty() || output.empty() || !format) {
        throw tool_usage_error(
            "convert: IN, -o OUT and --format are needed (see harmonode-mdx "
            "convert --help)");
    }
    const std::vector<SeriesRow> rows = read_checked_table("convert", input);
    const MdxWriteResult written = write_mdx(output, rows, *format);
    for (const std::string& file : written.files) {
        std::printf("%zu rows written to %s\n", rows.size(), file.c_str());
    }
    if (*format == MdxFormat::binary4) {
        std::printf("%llu of %zu values lost precision in 4 bytes\n",
                    static_cast<unsigned long long>(written.values_rounded), rows.size() * 3);
    }
    return kToolDone;
}

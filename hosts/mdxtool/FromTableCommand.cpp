// harmonode-mdx from-table: an MDX file from a table of harmonics (HarmonicTable.h).
#include "hosts/common/CommandLine.h"
#include "hosts/common/HostError.h"
#include "hosts/common/InputFile.h"
#include "hosts/common/NumberText.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/FormatOption.h"
#include "hosts/mdxtool/HarmonicTable.h"
#include "hosts/mdxtool/MdxWriter.h"
#include "hosts/mdxtool/SeriesFigures.h"

#include <cstdio>

namespace {
const char kFromTableHelp[] = R"(Usage: harmonode-mdx from-table TABLE -o OUT [OPTION]...
Makes an MDX file from a table of harmonics: one row per harmonic with its order (or its
frequency in Hz), its magnitude and its phase, separated by commas, semicolons or blanks;
a header line is optional. The first column holds frequencies when its header says so
("f", "freq", "Hz"), orders when it says "h", "n", "order" or "harmonic"; without such a
header, orders when its values are whole numbers and --f0 is given. Order 0 is DC.

Options:
  -o OUT             the MDX file to write (written whole or not at all)
  --f0 HZ            the fundamental's frequency (needed for orders; for frequencies it
                     picks the fundamental's row, by default the lowest frequency above 0)
  --fundamental MAG  the fundamental's magnitude (peak, or RMS with --rms): the reference
                     of --percent, or without --percent the magnitude the table is scaled to
  --percent          magnitudes in percent of the fundamental's; without --fundamental the
                     fundamental's own row gives its magnitude when it does not say 100
  --rms              magnitudes are RMS values (times sqrt 2 for the file; DC as it is)
  --degrees          phases in degrees (the default)
  --radians          phases in radians
  --cosine           phases against cosine (the file's phase against sine is 90 degrees
                     more); by default against sine
  --decimal-comma    the numbers' decimal mark is a comma, never a separator ("1,500"
                     is 1.5); without it decimal commas are found in tables separated by
                     semicolons or blanks ("3;5,5;-30"), and text columns are skipped
  --format FORMAT    text (%.17g, default), binary8, binary4 or pair (.mdk and .mda)
  -h, --help         this text
  --version          the program's version

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o OUT); each
option is given once.

The file holds e(t) = c + sum A sin(2 pi f t + phi), phases in radians within (-pi, pi].

Exit status: 0 written, 1 OUT not written, 2 usage error or a table that cannot be read.
)";
}  // namespace

int run_from_table_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "from-table"},
                           {{"-o", OptionForm::kWithValue},
                            {"--f0", OptionForm::kWithValue},
                            {"--fundamental", OptionForm::kWithValue},
                            {"--format", OptionForm::kWithValue},
                            {"--rms", OptionForm::kFlag},
                            {"--percent", OptionForm::kFlag},
                            {"--degrees", OptionForm::kFlag},
                            {"--radians", OptionForm::kFlag},
                            {"--cosine", OptionForm::kFlag},
                            {"--decimal-comma", OptionForm::kFlag}},
                           arguments);
    if (const std::optional<int> answered = answer_help_or_version(line, kFromTableHelp)) {
        return *answered;
    }
    line.refuse_together("--degrees", "--radians");
    const std::string input = line.one_argument("input file");
    const std::string output = line.needed_text("-o", "OUT");
    const MdxFormat format = format_option(line).value_or(MdxFormat::text);
    TableRequest request;
    request.f0 = line.positive_number("--f0");
    request.fundamental = line.positive_number("--fundamental");
    request.rms = line.flag("--rms");
    request.percent = line.flag("--percent");
    request.radians = line.flag("--radians");
    request.cosine = line.flag("--cosine");
    request.decimal_comma = line.flag("--decimal-comma");
    // A table of harmonics has tens or thousands of rows, never millions.
    const InputFile file(input, {"a table of harmonics", 64 * kMebibyte});
    const TableResult table = read_harmonic_table(file.bytes(), input, request);
    const MdxWriteResult written = write_mdx(output, table.rows, format);

    std::printf("%s: %zu rows of %s\n", input.c_str(), table.rows.size(),
                table.orders ? "harmonic orders" : "frequencies");
    if (table.f0 > 0.0) {
        std::printf("f0 %s Hz, fundamental %s (peak)\n", brief_text(table.f0, 12).c_str(),
                    brief_text(table.fundamental, 12).c_str());
    }
    std::printf("rows %zu", table.rows.size());
    print_files_written(written);
    const std::optional<double> thd = total_harmonic_distortion(table.rows, table.f0);
    if (thd) std::printf("THD %s %%\n", brief_text(100.0 * *thd).c_str());
    return kExitDone;
}

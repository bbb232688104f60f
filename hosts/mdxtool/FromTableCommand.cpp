// harmonode-mdx from-table: an MDX file from a table of harmonics (HarmonicTable.h), or a
// three-phase set of three (ThreePhaseSet.h) with its symmetrical components
// (SequenceFigures.h).
#include "hosts/mdxfiles/HarmonicTable.h"
#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/FormatOption.h"
#include "hosts/mdxtool/MdxWriteReport.h"
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InputFile.h"
#include "hosts/program_kit/MemoryShortage.h"
#include "hosts/program_kit/NumberText.h"
#include "hosts/program_kit/OutputSet.h"
#include "hosts/spectrum/SequenceFigures.h"
#include "hosts/spectrum/SeriesFigures.h"
#include "hosts/spectrum/ThreePhaseSet.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

using mdxfiles::file_name_of_set;
using mdxfiles::FirstColumn;
using mdxfiles::MdxFormat;
using mdxfiles::MdxTable;
using mdxfiles::MdxWriteResult;
using mdxfiles::read_harmonic_table;
using mdxfiles::SeriesRow;
using mdxfiles::TableRequest;
using mdxfiles::TableResult;
using mdxfiles::write_mdx;
using mdxfiles::write_mdx_set;
using program_kit::answer_help_or_version;
using program_kit::brief_text;
using program_kit::CommandLine;
using program_kit::HostError;
using program_kit::InputFile;
using program_kit::kExitDone;
using program_kit::kMebibyte;
using program_kit::OptionForm;
using program_kit::refuse_nameless_set;
using program_kit::within_memory;
using spectrum::print_sequence_figures;
using spectrum::sequence_figures;
using spectrum::three_phase_rows;
using spectrum::ThreePhaseRows;
using spectrum::total_harmonic_distortion;

namespace mdxtool {

namespace {
const char kFromTableHelp[] = R"(Usage: harmonode-mdx from-table TABLE -o OUT [OPTION]...
Makes an MDX file from a table of harmonics: one row per harmonic with its order (or its
frequency in Hz), its magnitude and its phase, separated by commas, semicolons or blanks;
a header line is optional. What the first column holds is never guessed: its header says
frequencies ("f", "freq...", "...Hz") or orders ("h", "n", "k", "#", "order...",
"harm..."), or --orders or --frequencies says it; a table that says neither is refused,
and so is one whose header says the other. Order (or frequency) 0 is DC.

Options:
  -o OUT             the MDX file to write (written whole or not at all)
  --orders           the first column holds harmonic orders (times --f0, which is needed)
  --frequencies      the first column holds frequencies in Hz
  --f0 HZ            the fundamental's frequency (needed for orders; for frequencies it
                     picks the fundamental's row, by default the lowest frequency above 0)
  --fundamental-amplitude MAG
                     the fundamental's amplitude (peak, or RMS with --rms): the reference
                     of --percent, or without --percent the amplitude the table is scaled to
  --fundamental MAG  the old name of --fundamental-amplitude, still read (in fit,
                     --fundamental is a frequency)
  --percent          magnitudes in percent of the fundamental's; without
                     --fundamental-amplitude the fundamental's own row gives its amplitude
                     when it does not say 100
  --rms              magnitudes are RMS values (times sqrt 2 for the file; DC as it is)
  --degrees          phases in degrees (the default)
  --radians          phases in radians
  --cosine           phases against cosine (the file's phase against sine is 90 degrees
                     more); by default against sine
  --decimal-comma    the numbers' decimal mark is a comma, never a separator ("1,500"
                     is 1.5); without it decimal commas are found in tables separated by
                     semicolons or blanks ("3;5,5;-30"), and text columns are skipped
  --format FORMAT    text (%.17g, default), binary8, binary4 (4-byte floats: a value
                     beyond 3.40282e+38 is refused, the values that lose precision and
                     those that become 0 are counted) or pair (.mdk and .mda)
  --three-phase      a balanced three-phase set from the table as phase a: OUT-a, OUT-b
                     and OUT-c (the suffix before OUT's extension: wave.mdx gives
                     wave-a.mdx; with --format pair, set.mdk or set gives set-a.mdk and
                     set-a.mda); the order-k row of phase b lags phase a's by k*120
                     degrees, phase c's leads it by k*120 (b is a third of a period
                     of f0 later, c a third earlier), DC the same in all; prints the
                     set's positive, negative and zero sequence per harmonic order
  --unbalance A,B,C  with --three-phase: the fundamental's magnitude times A, B and C in
                     phases a, b and c (0 or more each; 1,1,1 is balanced), the phases
                     still 120 degrees apart and the harmonics as they are; factors 1,
                     1-x, 1+x give a negative (and zero) sequence unbalance of x/sqrt 3
  -h, --help         this text
  --version          the program's version

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o OUT); each
option is given once.

The file holds e(t) = c + sum A sin(2 pi f t + phi), phases in radians within (-pi, pi].

Exit status: 0 written, 1 OUT not written, 2 usage error or a table that cannot be read.
)";

// --unbalance A,B,C: three factors of 0 or more, each the whole of its field.
std::array<double, 3> unbalance_factors(const CommandLine& line)
{
    // Without the option the factors stay 1, which leaves the set balanced.
    std::array<double, 3> factors = {1.0, 1.0, 1.0};
    const std::optional<std::string> given = line.text("--unbalance");
    if (!given) return factors;
    // Built before the parsing so that each check below throws the same message, which quotes the
    // whole value and not just the field that failed.
    const HostError wrong = line.usage(
        "--unbalance needs three factors of the fundamental's magnitude in phases a, b and c, "
        "such as 1,0.97,1.02, not \"" +
        *given + "\"");
    const char* next = given->data();
    const char* const end = given->data() + given->size();
    for (std::size_t phase = 0; phase < 3; ++phase) {
        // from_chars skips no blanks and takes no plus sign, so "1, 0.97,1" fails at its second
        // field; its decimal mark is a point whatever the locale.
        const auto [stop, error] = std::from_chars(next, end, factors[phase]);
        // from_chars also reads "inf" and "nan", which the finite check refuses; a factor of 0
        // passes.
        if (error != std::errc() || !std::isfinite(factors[phase]) || !(factors[phase] >= 0.0))
            throw wrong;
        // The first two fields must end at a comma. The end is tested first, so stop is not read
        // when the text is used up: "1,0.97" is refused here at its second field.
        if (phase < 2 && (stop == end || *stop != ',')) throw wrong;
        // Steps over the comma after the first two factors only. For "1,0.97,1.02" next moves to
        // offsets 2, 7 and 11, and 11 is the text's size, so the check after the loop passes.
        next = stop + (phase < 2 ? 1 : 0);
    }
    // Refuses what follows the third factor, be it a fourth one ("1,1,1,1") or a trailing blank.
    if (next != end) throw wrong;
    return factors;
}

// Gives the distortion in percent (a ratio of 0.05 is 5 %), or words where there is none, so that
// the line of the three phases keeps an entry for each.
std::string thd_text(const std::vector<SeriesRow>& rows, double f0)
{
    const std::optional<double> thd = total_harmonic_distortion(rows, f0);
    return thd ? brief_text(100.0 * *thd) + " %" : std::string("not defined");
}

// Writes the three phases, prints what was written and the set's figures.
void write_three_phases(const std::string& output, const TableResult& table, MdxFormat format,
                        const std::array<double, 3>& factors, bool unbalanced)
{
    const ThreePhaseRows set = three_phase_rows(table.rows, table.f0, factors);
    static constexpr const char* kPhases[] = {"a", "b", "c"};
    std::vector<MdxTable> tables;
    for (std::size_t phase = 0; phase < 3; ++phase) {
        tables.push_back(
            {file_name_of_set(output, std::string("-") + kPhases[phase]), &set.phases[phase]});
    }
    const std::vector<MdxWriteResult> written =
        write_tool_output([&] { return write_mdx_set(tables, format); });
    if (unbalanced) {
        std::printf("unbalance: the fundamental times %s, %s, %s in phases a, b, c\n",
                    brief_text(factors[0], 12).c_str(), brief_text(factors[1], 12).c_str(),
                    brief_text(factors[2], 12).c_str());
    }
    for (std::size_t phase = 0; phase < 3; ++phase) {
        std::printf("phase %s: rows %zu", kPhases[phase], set.phases[phase].size());
        print_files_written(written[phase]);
    }
    std::printf("THD phase a %s, b %s, c %s\n", thd_text(set.phases[0], table.f0).c_str(),
                thd_text(set.phases[1], table.f0).c_str(),
                thd_text(set.phases[2], table.f0).c_str());
    print_sequence_figures(sequence_figures(set.phases[0], set.phases[1], set.phases[2], table.f0));
}
}  // namespace

int run_from_table_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "from-table"},
                           {{"-o", OptionForm::kWithValue},
                            {"--f0", OptionForm::kWithValue},
                            {"--fundamental-amplitude", OptionForm::kWithValue},
                            {"--fundamental", OptionForm::kWithValue},
                            {"--format", OptionForm::kWithValue},
                            {"--unbalance", OptionForm::kWithValue},
                            {"--orders", OptionForm::kFlag},
                            {"--frequencies", OptionForm::kFlag},
                            {"--three-phase", OptionForm::kFlag},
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
    line.refuse_together("--orders", "--frequencies");
    const bool three_phase = line.flag("--three-phase");
    if (line.flag("--unbalance") && !three_phase)
        throw line.usage("--unbalance needs --three-phase");
    const std::array<double, 3> factors = unbalance_factors(line);
    const std::string input = line.one_argument("input file");
    const std::string output = line.needed_text("-o", "OUT");
    // Three files are named from OUT; standard output can not be three of them.
    if (three_phase && output == "-")
        throw line.usage("--three-phase writes three files: -o - can not name them");
    const MdxFormat format = format_option(line).value_or(MdxFormat::text);
    if (three_phase) refuse_nameless_set(output, "the three files of a three-phase set");
    if (format == MdxFormat::pair) refuse_nameless_set(output, "the two files of a pair");
    TableRequest request;
    if (line.flag("--orders")) request.first_column = FirstColumn::orders;
    if (line.flag("--frequencies")) request.first_column = FirstColumn::frequencies;
    request.f0 = line.positive_number("--f0");
    line.refuse_together("--fundamental-amplitude", "--fundamental");
    request.fundamental = line.positive_number("--fundamental-amplitude");
    if (!request.fundamental) request.fundamental = line.positive_number("--fundamental");
    request.rms = line.flag("--rms");
    request.percent = line.flag("--percent");
    request.radians = line.flag("--radians");
    request.cosine = line.flag("--cosine");
    request.decimal_comma = line.flag("--decimal-comma");
    // A table of harmonics has tens or thousands of rows, never millions.
    const TableResult table = within_memory(input, "a table of harmonics", [&] {
        const InputFile file(input, {"a table of harmonics", 64 * kMebibyte});
        return read_refusing([&] { return read_harmonic_table(file.bytes(), input, request); });
    });
    if (three_phase) {
        std::printf("%s: %zu rows of %s\n", input.c_str(), table.rows.size(),
                    table.orders ? "harmonic orders" : "frequencies");
        std::printf("f0 %s Hz, fundamental %s (peak)\n", brief_text(table.f0, 12).c_str(),
                    brief_text(table.fundamental, 12).c_str());
        write_three_phases(output, table, format, factors, line.flag("--unbalance"));
        return kExitDone;
    }
    const MdxWriteResult written =
        write_tool_output([&] { return write_mdx(output, table.rows, format); });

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

}  // namespace mdxtool

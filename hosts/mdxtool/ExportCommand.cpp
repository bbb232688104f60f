// harmonode-mdx export: an MDX file's series as a SPICE subcircuit, for simulators that load
// no code model (LTspice, PSpice, Xyce).
#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/mdxfiles/SeriesSummary.h"
#include "hosts/mdxtool/CheckedTable.h"
#include "hosts/mdxtool/Commands.h"
#include "hosts/mdxtool/MdxWriteReport.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/LetterCase.h"
#include "hosts/program_kit/OutputFile.h"
#include "hosts/subcircuit/SpiceNames.h"
#include "hosts/subcircuit/SubcircuitError.h"
#include "hosts/subcircuit/SubcircuitText.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using mdxfiles::kSummaryRows;
using mdxfiles::SeriesRow;
using mdxfiles::summarize_series;
using mdxfiles::summary_lines;
using program_kit::answer_help_or_version;
using program_kit::CommandLine;
using program_kit::kExitDone;
using program_kit::lower_case;
using program_kit::OptionForm;
using program_kit::OutputFile;
using program_kit::run_failure;

namespace mdxtool {

namespace {

const char kExportHelp[] =
    R"(Usage: harmonode-mdx export FILE -o OUT --type V_Src|I_Src [--to sin-chain|b-source]
                          [--name NAME] [--check error|warn]
Writes the series of the MDX file FILE as a SPICE subcircuit ".subckt NAME p n" for
simulators that load no code model (LTspice, PSpice, Xyce; ngspice reads it too): a
voltage source, V(p) - V(n) = e(t), or a current source of e(t) from p through it to n,
with exactly the value the Harmonode library gives the file (its first row's DC term,
its rows of frequency 0, negative amplitudes and frequencies). FILE is read through the
checker (any layout: text, binary 4 or 8, a .mdk/.mda pair); its warnings are printed, a
file with errors is refused. Comment lines at the top name FILE, its summary (as check
prints it), the pins and the sign convention. OUT appears whole or not at all.

  -o OUT         the file to write ("-": standard output)
  --type TYPE    V_Src (a voltage source) or I_Src (a current source), as the model's
                 TYPE, in any case
  --to FORM      sin-chain (the default): the constant as a DC source and one
                 SIN(0 A f 0 0 PHASE) source per row (PHASE in degrees), in series for a
                 voltage, side by side for a current; read by SPICE 3f5 (only without
                 phases), ngspice, LTspice, PSpice and Xyce
                 b-source: one B source, V= or I= the constant plus A*sin(2*pi*f*time+phi)
                 per row; read by ngspice and LTspice
  --name NAME    the subcircuit's name: a letter, then letters, digits and _; by default
                 FILE's name without folder and extension, made such a name
  --check MODE   error (the default): a file with errors is refused; warn: its errors are
                 printed as warnings and the table is exported as the library loads it
                 (as harmonode.cm's check="warn")
  -h, --help     this text
  --version      the program's version

Every number is written so that it reads back as the same double. The export is a copy:
it does not follow later changes of FILE. More than 5000 rows give a warning: every row is
a source the simulator evaluates at every time point (in ngspice 5000 rows took 10 times
as long as harmonode.cm), where harmonode.cm evaluates the series once.

An option's value follows it as --name VALUE or --name=VALUE (-o only as -o OUT); each
option is given once.

Exit status: 0 written, 1 FILE has errors, holds a value that is not finite, or OUT can
not be written, 2 usage error or FILE can not be read.
)";

subcircuit::SourceKind source_kind_option(const CommandLine& line)
{
    const std::string type = line.needed_text("--type", "V_Src|I_Src");
    const std::string lower = lower_case(type);
    if (lower == "v_src") return subcircuit::SourceKind::voltage;
    if (lower == "i_src") return subcircuit::SourceKind::current;
    throw line.usage("--type needs V_Src or I_Src, not \"" + type + "\"");
}

subcircuit::SubcircuitForm form_option(const CommandLine& line)
{
    const std::optional<std::string> name = line.text("--to");
    if (!name) return subcircuit::SubcircuitForm::sin_chain;
    const std::optional<subcircuit::SubcircuitForm> form = subcircuit::parse_subcircuit_form(*name);
    if (!form) throw line.usage("--to needs sin-chain or b-source, not \"" + *name + "\"");
    return *form;
}

CheckErrors check_option(const CommandLine& line)
{
    const std::optional<std::string> mode = line.text("--check");
    if (!mode || *mode == "error") return CheckErrors::refuse;
    if (*mode == "warn") return CheckErrors::warn;
    throw line.usage("--check needs error or warn, not \"" + *mode + "\"");
}

std::string name_option(const CommandLine& line, const std::string& input)
{
    const std::optional<std::string> name = line.text("--name");
    if (!name) return subcircuit::spice_name_for_file(input);
    if (!subcircuit::is_spice_name(*name)) {
        throw line.usage("--name needs a letter, then letters, digits and _, not \"" +
                         subcircuit::comment_text(*name) + "\"");
    }
    return *name;
}

// Where the table comes from and what it amounts to, for the subcircuit's first comments.
std::vector<std::string> origin_comments(const std::string& input, const std::string& name,
                                         const std::vector<SeriesRow>& rows,
                                         const std::string& arguments)
{
    std::vector<std::string> lines = {
        name + ": the Harmonode series of " + input + " as a SPICE subcircuit",
        "written by harmonode-mdx " HARMONODE_VERSION " export" + arguments,
        "a copy: it does not follow later changes of the file (harmonode.cm reads it itself)", ""};
    if (rows.size() <= kSummaryRows) {
        for (const std::string& line : summary_lines(input, summarize_series(rows, std::nullopt)))
            lines.push_back(line);
    } else {
        lines.push_back(input + ": " + std::to_string(rows.size()) + " rows");
    }
    return lines;
}

// A table too large for a subcircuit is written all the same, with what it costs.
void warn_of_size(const std::string& output, std::size_t rows, std::size_t bytes)
{
    if (rows <= subcircuit::kSensibleRows) return;
    std::fprintf(stderr,
                 "harmonode-mdx: warning: %s: %zu rows make a subcircuit of %zu bytes, every row "
                 "a source the simulator evaluates at every time point (in ngspice a SIN chain "
                 "of 1000 rows took 7 times as long as harmonode.cm, of 5000 rows 10 times); "
                 "harmonode.cm reads the file itself\n",
                 output.c_str(), rows, bytes);
}

}  // namespace

int run_export_command(const CommandArguments& arguments)
{
    const CommandLine line({"harmonode-mdx", "export"},
                           {{"-o", OptionForm::kWithValue},
                            {"--type", OptionForm::kWithValue},
                            {"--to", OptionForm::kWithValue},
                            {"--name", OptionForm::kWithValue},
                            {"--check", OptionForm::kWithValue}},
                           arguments);
    if (const std::optional<int> answered = answer_help_or_version(line, kExportHelp)) {
        return *answered;
    }
    const std::string input = line.one_argument("input file");
    const std::string output = line.needed_text("-o", "OUT");
    subcircuit::SubcircuitRequest request;
    request.kind = source_kind_option(line);
    request.form = form_option(line);
    request.name = name_option(line, input);
    const CheckErrors errors = check_option(line);
    const std::string options =
        std::string(" --type ") +
        (request.kind == subcircuit::SourceKind::voltage ? "V_Src" : "I_Src") + " --to " +
        subcircuit::subcircuit_form_name(request.form);

    return run_on_checked_table(
        "export", input,
        [&](const std::vector<SeriesRow>& rows) {
            request.comments = origin_comments(input, request.name, rows, options);
            std::string text;
            try {
                text = subcircuit::subcircuit_text(rows, request);
            } catch (const subcircuit::SubcircuitError& error) {
                throw run_failure("export: " + input + ": " + error.what());
            }
            warn_of_size(output, rows.size(), text.size());
            write_tool_output([&] {
                OutputFile file(output);
                file.write(text);
                file.commit();
            });
            if (output == "-") return kExitDone;  // the subcircuit alone on standard output
            const std::size_t sources = subcircuit::subcircuit_elements(rows, request.form);
            std::printf("%zu %s written to %s as .subckt %s p n: %zu %s\n", rows.size(),
                        rows.size() == 1 ? "row" : "rows", output.c_str(), request.name.c_str(),
                        sources,
                        request.form == subcircuit::SubcircuitForm::b_source
                            ? "B source"
                            : (sources == 1 ? "source" : "sources"));
            return kExitDone;
        },
        errors);
}

}  // namespace mdxtool

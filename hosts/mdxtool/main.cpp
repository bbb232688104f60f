// harmonode-mdx: makes, checks, converts, plots, fits and exports MDX files (see --help).
#include "hosts/mdxtool/Commands.h"
#include "hosts/program_kit/CommandLine.h"
#include "hosts/program_kit/ProgramMain.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using mdxtool::CommandArguments;
using mdxtool::run_check_command;
using mdxtool::run_convert_command;
using mdxtool::run_export_command;
using mdxtool::run_fit_command;
using mdxtool::run_from_table_command;
using mdxtool::run_plot_command;
using program_kit::answer_help_or_version;
using program_kit::CommandLine;
using program_kit::run_reporting_errors;

namespace {
const char kUsage[] = R"(Usage: harmonode-mdx COMMAND [OPTION]... [FILE]...
Makes, checks, converts, plots and exports the MDX files that the Harmonode model library
reads.

Commands:
  check FILE...          reads each file as the library does and reports what the library
                         would silently accept: missing or misspelt keys, LEN:= against
                         the rows present, fields that are not numbers, odd frequencies;
                         then a summary (rows, DC, fundamental, peak, RMS, THD)
  fit WAVEFORM -o OUT    makes an MDX file from a sampled waveform (CSV, ngspice wrdata,
                         WAV, COMTRADE)
  from-table TABLE -o OUT
                         makes an MDX file from a table of harmonics
  convert IN -o OUT --format text|binary8|binary4|pair
                         rewrites an MDX file in another layout, exactly
  plot FILE -o PICTURE   draws the waveform and the spectrum (PNG or SVG, by gnuplot)
  export FILE -o OUT --type V_Src|I_Src
                         writes the series as a SPICE subcircuit (SIN sources or one B
                         source) for simulators without harmonode.cm: LTspice, PSpice, Xyce

harmonode-mdx COMMAND --help describes each command and its options. An option's value
follows it as --name VALUE or --name=VALUE (-o only as -o OUT); each option is given once.
  -h, --help             this text
  --version              the program's version

Exit status: 0 done (check: no problems), 1 the work failed or check found problems,
2 usage error or an input that cannot be read.
)";

// One row of the dispatch table: the exact word typed and the function whose return value run
// passes back.
struct Command {
    const char* name;
    int (*run)(const CommandArguments&);
};

constexpr Command kCommands[] = {
    {"check", &run_check_command},
    {"fit", &run_fit_command},
    {"from-table", &run_from_table_command},
    {"convert", &run_convert_command},
    {"plot", &run_plot_command},
    {"export", &run_export_command},
};

// The command and the arguments after it, or the program's own options before any command.
int run(const std::vector<std::string>& arguments)
{
    // Tests empty() first because front() needs an element. rfind with position 0 matches only a
    // leading dash, so "--help" comes here while "check --help" goes on to the command, which
    // handles its own options.
    if (arguments.empty() || arguments.front().rfind("-", 0) == 0) {
        const CommandLine line({"harmonode-mdx"}, {}, arguments);
        if (const std::optional<int> answered = answer_help_or_version(line, kUsage)) {
            return *answered;
        }
        // Reached with no arguments at all, or with options that gave no answer above.
        throw line.usage("no command");
    }
    const std::string& command = arguments.front();
    for (const Command& entry : kCommands) {
        if (command == entry.name) {
            // Drops the command word: "convert a.mdx -o b.mdx" hands over "a.mdx", "-o" and
            // "b.mdx".
            return entry.run(CommandArguments(arguments.begin() + 1, arguments.end()));
        }
    }
    throw CommandLine({"harmonode-mdx"}, {}, {}).usage("unknown command \"" + command + "\"");
}
}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // In text mode Windows would write each \n as \r\n; this has to come before the first output.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // What run throws, such as its usage errors, leaves through this lambda, so the call to run
    // must stay inside it.
    return run_reporting_errors("harmonode-mdx", [&] { return run(arguments); });
}

#include "hosts/spice/SpiceOptions.h"

using program_kit::CommandLine;
using program_kit::OptionForm;

namespace spice {

CommandLine spice_command_line(const std::vector<std::string>& arguments)
{
    // The spellings and forms here must match the lookups in spice_options(): text() for an option
    // with a value, flag() for one without.
    return CommandLine({"harmonode-spice"},
                       {{"-o", OptionForm::kWithValue},
                        {"--lib", OptionForm::kWithValue},
                        {"--quiet", OptionForm::kFlag},
                        {"--verbose", OptionForm::kFlag},
                        {"--no-check", OptionForm::kFlag}},
                       arguments);
}

SpiceOptions spice_options(const CommandLine& line)
{
    SpiceOptions options;
    // Comes before the two assignments below, because with both flags given the second would
    // quietly override the first. With neither flag the member's default, kShown, stays.
    line.refuse_together("--quiet", "--verbose");
    if (line.flag("--quiet")) options.ngspice_output = NgspiceOutput::kQuiet;
    if (line.flag("--verbose")) options.ngspice_output = NgspiceOutput::kVerbose;
    // "-" needs no case here: csv_on_stdout() recognises it later, which sends ngspice's stdout
    // lines to stderr and drops the summary line.
    options.csv_file = line.text("-o");
    // When absent, main() falls back to library_beside_program(). Either path is used only if the
    // netlist has bindings.
    options.library = line.text("--lib");
    // Acts in two places: main() skips the warnings before the load, and each HarmonodeSource is
    // built with the negated value.
    options.no_check = line.flag("--no-check");
    options.netlist = line.one_argument("netlist");
    return options;
}

const char* spice_help_text()
{
    // A raw string, printed with its line breaks and spaces as they stand. A closing parenthesis
    // directly followed by a double quote would end it early. A changed option needs its change
    // here too, since nothing ties this text to the list in spice_command_line().
    return R"(Usage: harmonode-spice [OPTION]... NETLIST
Runs an ngspice netlist in which some independent sources are Harmonode instances,
through ngspice's shared library, as `ngspice -b NETLIST` would: its .control block
when it has one, then (unless it quits) its analysis lines (.tran, .op, .ac, ...) and
its .print, .plot and .four lines. ngspice's output is printed as ngspice -b prints it.

Bindings:
  *harmonode NAME CH=<path> TYPE=<V_Src|I_Src>
                      a comment line: binds the top-level source NAME to an instance
  Vname n+ n- external
                      the source it binds (or Iname n+ n- external): exactly four tokens

NAME is matched without regard to case, and so are the keys; CH is one token or a
double-quoted text; a relative CH is taken from the netlist's folder (also in an
included file), which is also the instance's getPATH. Bindings and sources are also read from
files pulled in with .include and .lib. Sources inside .subckt need the ngspice code
model harmonode.cm (docs/ngspice.md). Bindings are checked before anything runs.

Options (an option's value follows it as --name VALUE or --name=VALUE, -o only as
-o FILE; each option is given once; run without arguments, the program prints this
text on stderr and ends with status 2):
  -o FILE       write the vectors of the last plot as CSV (vector names as ngspice
                gives them, the scale such as time first, values %.17g; an .ac's
                complex vectors as mag(NAME) and ph(NAME) in radians) and print a
                one-line summary; -o - writes the CSV to stdout, and ngspice's stdout
                lines go to stderr; without -o no CSV is written
  --lib PATH    the Harmonode library to load (default: libharmonode.so beside the
                program, else ../lib/harmonode/libharmonode.so)
  --quiet       print nothing of ngspice's output but the lines of an error
  --verbose     also print the shared library's banner and progress lines (stderr)
  --no-check    do not check the instances' MDX files before the run, and add no hints
  -h, --help    this text
  --version     the program's version

Messages of the library go to stderr verbatim; the program's own errors start with
"harmonode-spice: ". Before the run each instance's MDX file is checked as
harmonode-mdx check does, each finding on stderr as "harmonode-spice: warning: ...";
after a library message one line "harmonode-spice: hint: ..." may say in plain words
what is wrong (which of CH and TYPE, a file name that is too long). Neither changes the
library's calls, its messages, the CSV or the exit status. Exit status: 0 done; 1 the
library refused an instance, the run failed (a callback returned 0 or raised an error,
an instance is not an ideal source), ngspice reported an error or a .meas failed; 2 a
usage error, a netlist (or a file it pulls in) that can not be read or whose bindings
are wrong, an output file that can not be written, or a library that can not be loaded.
)";
}

}  // namespace spice

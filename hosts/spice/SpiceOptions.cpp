#include "hosts/spice/SpiceOptions.h"

#include "hosts/sim/SimError.h"

namespace {

SimError usage(const std::string& message)
{
    return SimError(kExitUsage, message + " (see --help)");
}

}  // namespace

SpiceOptions parse_spice_options(const std::vector<std::string>& arguments)
{
    SpiceOptions options;
    std::vector<std::string> netlists;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw usage(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "-o") {
            options.csv_file = value();
        } else if (argument == "--lib") {
            options.library = value();
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            throw usage("unknown option " + argument);
        } else {
            netlists.push_back(argument);
        }
    }
    if (options.help || options.version) return options;
    if (netlists.size() != 1) throw usage("give exactly one netlist");
    options.netlist = netlists.front();
    return options;
}

const char* spice_help_text()
{
    return R"(Usage: harmonode-spice [OPTION]... NETLIST
Runs an ngspice netlist in which some independent sources are Harmonode instances,
through ngspice's shared library, as `ngspice -b NETLIST` would: its .control block
when it has one, otherwise its analysis lines (.tran, .op, ...).

Bindings:
  *harmonode NAME CH=<path> TYPE=<V_Src|I_Src>
                      a comment line: binds the top-level source NAME to an instance
  Vname n+ n- external
                      the source it binds (or Iname n+ n- external): exactly four tokens

NAME is matched without regard to case, and so are the keys; CH is one token or a
double-quoted text; a relative CH is taken from the netlist's folder, which is also
what the instance's getPATH returns. Bindings are checked before anything runs.

Options:
  -o FILE       write the real vectors of the last plot as CSV (vector names as
                ngspice gives them, the scale such as time first, values %.17g) and
                print a one-line summary; without -o the CSV goes to stdout
  --lib PATH    the Harmonode library to load (default: libharmonode.so beside the
                program, else ../lib/harmonode/libharmonode.so)
  --verbose     copy ngspice's own output to stderr
  -h, --help    this text
  --version     the program's version

Messages of the library go to stderr verbatim; the program's own errors start with
"harmonode-spice: ". Exit status: 0 done; 1 the library refused an instance, the run
failed (a callback returned 0 or raised an error, an instance is not an ideal source)
or ngspice reported an error; 2 a usage error, a netlist that can not be read or whose
bindings are wrong, an output file that can not be written, or a library that can not
be loaded.
)";
}

// The command line of harmonode-spice.
#ifndef HARMONODE_HOSTS_SPICE_SPICEOPTIONS_H
#define HARMONODE_HOSTS_SPICE_SPICEOPTIONS_H

#include "hosts/program_kit/CommandLine.h"

#include <optional>
#include <string>
#include <vector>

namespace spice {

// What becomes of ngspice's own output.
enum class NgspiceOutput {
    kQuiet,    // nothing, except the lines that explain an error or an abort
    kShown,    // as `ngspice -b` prints it: its stdout lines to stdout, its stderr to stderr
    kVerbose,  // also what the shared library says beyond that (banner, progress)
};

struct SpiceOptions {
    std::string netlist;
    std::optional<std::string> csv_file;  // absent: no CSV; "-": the CSV goes to stdout
    std::optional<std::string> library;   // absent: the library beside the program
    NgspiceOutput ngspice_output = NgspiceOutput::kShown;

    // The CSV takes stdout, so ngspice's stdout lines go to stderr.
    bool csv_on_stdout() const { return csv_file && *csv_file == "-"; }
    bool no_check = false;  // no checker warnings and no hints
};

// Reads the arguments after the program name (CommandLine.h); the usage errors of every
// program.
program_kit::CommandLine spice_command_line(const std::vector<std::string>& arguments);

// The options of a command line that asks for a run. Throws a usage error (HostError) for
// --quiet with --verbose, or not exactly one netlist.
SpiceOptions spice_options(const program_kit::CommandLine& line);

// The text that --help prints.
const char* spice_help_text();

}  // namespace spice

#endif

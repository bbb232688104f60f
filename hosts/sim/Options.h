// The command line of harmonode-sim.
#ifndef HARMONODE_HOSTS_SIM_OPTIONS_H
#define HARMONODE_HOSTS_SIM_OPTIONS_H

#include "hosts/program_kit/CommandLine.h"
#include "hosts/sim/TimeGrid.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
    // The instance's parameters, verbatim; absent ones are answered with null.
    std::optional<std::string> ch;
    std::optional<std::string> type;

    std::optional<std::string> library;   // absent: the library beside the program
    std::optional<std::string> host_dir;  // absent: the current working directory
    bool no_host_dir = false;             // getPATH answers 0
    std::optional<std::string> def_name;  // absent: the name the library declared
    std::int32_t analysis = 0;
    bool refuse_memory = false;

    std::optional<std::string> csv_file;  // absent: the CSV goes to stdout
    bool dump = false;
    std::optional<std::string> save_file;
    std::optional<std::string> restore_file;
    std::optional<std::string> trace_file;
    std::optional<std::string> plot_file;  // a picture of EMF, V and I against time
    bool no_check = false;                 // no checker warnings and no hints

    double resistance = 1000.0;  // infinity: no resistor
    double capacitance = 0.0;    // 0: no capacitor
    double tstart = 0.0;
    double tstop = 0.02;
    double dt = 1e-5;
    TimeGrid grid = make_time_grid(0.0, 0.02, 1e-5);
};

// Reads the arguments after the program name (CommandLine.h); the usage errors of every
// program.
program_kit::CommandLine sim_command_line(const std::vector<std::string>& arguments);

// The options of a command line that asks for a run. Throws a usage error (HostError) for
// an argument that is not an option, a malformed value, or values that do not fit together.
SimOptions sim_options(const program_kit::CommandLine& line);

// Both at once, for a command line that asks for neither help nor the version.
SimOptions parse_options(const std::vector<std::string>& arguments);

// The text that --help prints.
const char* help_text();

}  // namespace sim

#endif

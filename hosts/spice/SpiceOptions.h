// The command line of harmonode-spice.
#ifndef HARMONODE_HOSTS_SPICE_SPICEOPTIONS_H
#define HARMONODE_HOSTS_SPICE_SPICEOPTIONS_H

#include <optional>
#include <string>
#include <vector>

struct SpiceOptions {
    bool help = false;
    bool version = false;
    std::string netlist;
    std::optional<std::string> csv_file;  // absent: the CSV goes to stdout
    std::optional<std::string> library;   // absent: the library beside the program
    bool verbose = false;                 // ngspice's own output to stderr
};

// Reads the arguments after the program name. Throws a usage error (SimError) for an
// unknown option, a missing value, or not exactly one netlist.
SpiceOptions parse_spice_options(const std::vector<std::string>& arguments);

// The text that --help prints.
const char* spice_help_text();

#endif

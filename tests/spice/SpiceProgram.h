// Running harmonode-spice as a user runs it, one process per simulation (libngspice keeps
// global state), and reading what it wrote.
#ifndef HARMONODE_TESTS_SPICE_SPICEPROGRAM_H
#define HARMONODE_TESTS_SPICE_SPICEPROGRAM_H

#include "tests/support/FileText.h"
#include "tests/support/FourierTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorTable.h"

#include <string>
#include <vector>

struct SpiceResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built harmonode-spice with these arguments; stdout and stderr are kept in
// files of the folder.
SpiceResult run_spice(const std::vector<std::string>& arguments, const TempDir& folder);

// Runs the real `ngspice -b NETLIST` in the folder, for what it prints; and whether it can
// be run at all.
SpiceResult run_ngspice_batch(const std::string& netlist, const TempDir& folder);
bool ngspice_runs();

// The built library and a stand-in library that misbehaves on request.
std::string harmonode_library();
std::string misbehaving_library();

// The table harmonode-spice writes with -o (comma-separated, a header of names).
VectorTable read_csv(const std::string& path);

#endif

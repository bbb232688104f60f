// harmonode-sim's road: load the library, declare the model, hand it one instance,
// declare, initialise, optionally restore, then dump or run, optionally save, close.
#ifndef HARMONODE_HOSTS_SIM_SIMPROGRAM_H
#define HARMONODE_HOSTS_SIM_SIMPROGRAM_H

#include <string>
#include <vector>

namespace sim {

// Runs the program with the arguments after its name; returns the exit status. Its own
// errors go to stderr as one line beginning "harmonode-sim: ".
int run_program(const std::vector<std::string>& arguments);

}  // namespace sim

#endif

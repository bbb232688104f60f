// The exit statuses of harmonode-spice (those of harmonode-sim) and the error that carries
// one to main.
#ifndef HARMONODE_HOSTS_SPICE_SPICEERROR_H
#define HARMONODE_HOSTS_SPICE_SPICEERROR_H

#include <stdexcept>
#include <string>

enum SpiceExit : int {
    kSpiceDone = 0,
    // The library refused an instance, the run failed (a callback returned 0 or raised an
    // error, a callback is missing, an instance is not an ideal source) or ngspice reported
    // an error.
    kSpiceRunFailed = 1,
    // A usage error, a netlist that cannot be read or whose bindings are wrong, an output
    // file that cannot be written, or a library that cannot be loaded.
    kSpiceUsage = 2,
};

// One line for stderr (without the program's prefix) and the status the program ends with.
class SpiceError : public std::runtime_error {
public:
    SpiceError(SpiceExit status, const std::string& message)
        : std::runtime_error(message), status_(status)
    {
    }
    SpiceExit status() const { return status_; }

private:
    SpiceExit status_;
};

#endif

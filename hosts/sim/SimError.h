// The exit statuses of harmonode-sim and the error that carries one to main.
#ifndef HARMONODE_HOSTS_SIM_SIMERROR_H
#define HARMONODE_HOSTS_SIM_SIMERROR_H

#include <stdexcept>
#include <string>

enum ExitStatus : int {
    kExitDone = 0,
    // The library refused or the run failed: a callback returned 0 or raised an error, a
    // callback the run needs is missing, the equations are singular.
    kExitRunFailed = 1,
    // A usage error, a file given to the host that cannot be read or written, or a library
    // that cannot be loaded.
    kExitUsage = 2,
};

// One line for stderr (without the program's prefix) and the status the program ends with.
class SimError : public std::runtime_error {
public:
    SimError(ExitStatus status, const std::string& message)
        : std::runtime_error(message), status_(status)
    {
    }
    ExitStatus status() const { return status_; }

private:
    ExitStatus status_;
};

inline SimError usage_error(const std::string& message)
{
    return SimError(kExitUsage, message);
}
inline SimError run_failure(const std::string& message)
{
    return SimError(kExitRunFailed, message);
}

#endif

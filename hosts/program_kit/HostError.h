// The error of every program around the model library, and the exit status it ends with.
//
// Every program ends the same way: 0 when the work is done, 1 when the work failed or
// found problems, 2 for a usage error or an input that cannot be read. A HostError carries
// one line of text (without the program's prefix, "file:line: what is wrong" where a place
// is known) and the status, from where it happens to the program's main.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_HOSTERROR_H
#define HARMONODE_HOSTS_PROGRAM_KIT_HOSTERROR_H

#include <stdexcept>
#include <string>

namespace program_kit {

enum ExitStatus : int {
    kExitDone = 0,
    // The work failed or found problems: the library refused, a callback returned 0 or
    // passed out an error, a callback the run needs is missing, check found errors, an
    // output could not be written.
    kExitRunFailed = 1,
    // A usage error, an input that cannot be read, a library that cannot be loaded or a
    // tool that is not installed.
    kExitUsage = 2,
};

class HostError : public std::runtime_error {
public:
    HostError(ExitStatus status, const std::string& message)
        : std::runtime_error(message), status_(status)
    {
    }
    ExitStatus status() const { return status_; }

private:
    ExitStatus status_;
};

inline HostError usage_error(const std::string& message)
{
    return HostError(kExitUsage, message);
}
inline HostError run_failure(const std::string& message)
{
    return HostError(kExitRunFailed, message);
}

}  // namespace program_kit

#endif

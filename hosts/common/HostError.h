// The error of a program that embeds the model library, and the exit status it ends with.
//
// Every host program ends the same way: 0 when the work is done, 1 when the library
// refused or the run failed, 2 for a usage error. A HostError carries one line of text
// (without the program's prefix) and which of the two failures it is, from where it
// happens to the program's main.
#ifndef HARMONODE_HOSTS_COMMON_HOSTERROR_H
#define HARMONODE_HOSTS_COMMON_HOSTERROR_H

#include <stdexcept>
#include <string>

enum ExitStatus : int {
    kExitDone = 0,
    // The library refused or the run failed: a callback returned 0 or passed out an error,
    // a callback the run needs is missing, the host cannot go on with what it was given.
    kExitRunFailed = 1,
    // A usage error, a file given to the host that cannot be read or written, or a library
    // that cannot be loaded.
    kExitUsage = 2,
};

enum class HostErrorKind {
    kUsage,      // the user's request cannot be carried out as given
    kRunFailed,  // the library refused or failed while it ran
};

class HostError : public std::runtime_error {
public:
    HostError(HostErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind)
    {
    }
    HostErrorKind kind() const { return kind_; }
    ExitStatus status() const
    {
        return kind_ == HostErrorKind::kUsage ? kExitUsage : kExitRunFailed;
    }

private:
    HostErrorKind kind_;
};

inline HostError usage_error(const std::string& message)
{
    return HostError(HostErrorKind::kUsage, message);
}
inline HostError run_failure(const std::string& message)
{
    return HostError(HostErrorKind::kRunFailed, message);
}

#endif

// The exit statuses of harmonode-mdx and the error that carries one to main.
#ifndef HARMONODE_HOSTS_MDXTOOL_TOOLERROR_H
#define HARMONODE_HOSTS_MDXTOOL_TOOLERROR_H

#include <stdexcept>
#include <string>

enum ToolStatus : int {
    kToolDone = 0,
    // The work failed, or check found problems (with --strict also warnings).
    kToolProblems = 1,
    // A usage error, or an input that cannot be read.
    kToolUsage = 2,
};

// One line for stderr, without the program's prefix ("file:line: what is wrong" where a
// place is known), and the status the program ends with.
class ToolError : public std::runtime_error {
public:
    ToolError(ToolStatus status, const std::string& message)
        : std::runtime_error(message), status_(status)
    {
    }
    ToolStatus status() const { return status_; }

private:
    ToolStatus status_;
};

inline ToolError tool_usage_error(const std::string& message)
{
    return ToolError(kToolUsage, message);
}
inline ToolError tool_failure(const std::string& message)
{
    return ToolError(kToolProblems, message);
}

#endif

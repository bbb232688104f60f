// harmonode-mdx's former names for the one error of every program (hosts/common/HostError.h),
// for the files that still spell them so.
#ifndef HARMONODE_HOSTS_MDXTOOL_TOOLERROR_H
#define HARMONODE_HOSTS_MDXTOOL_TOOLERROR_H

#include "hosts/common/HostError.h"

inline HostError tool_usage_error(const std::string& message)
{
    return usage_error(message);
}
inline HostError tool_failure(const std::string& message)
{
    return run_failure(message);
}

#endif

// Numbers in the hosts' own messages: six significant digits (%.6g).
#ifndef HARMONODE_HOSTS_COMMON_BRIEFNUMBER_H
#define HARMONODE_HOSTS_COMMON_BRIEFNUMBER_H

#include <cstdio>
#include <string>

inline std::string brief_number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

#endif

// Numbers in the program's own messages and summary: six significant digits (%.6g).
#ifndef HARMONODE_HOSTS_SIM_BRIEFNUMBER_H
#define HARMONODE_HOSTS_SIM_BRIEFNUMBER_H

#include <cstdio>
#include <string>

inline std::string brief_number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

#endif

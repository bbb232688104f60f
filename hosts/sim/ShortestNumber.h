// Numbers in harmonode-sim's summary: the shortest text that reads back as the same
// number (0.1, not 0.10000000000000001), so a summary shows exactly the CSV's values.
#ifndef HARMONODE_HOSTS_SIM_SHORTESTNUMBER_H
#define HARMONODE_HOSTS_SIM_SHORTESTNUMBER_H

#include <charconv>
#include <string>

inline std::string shortest_number(double value)
{
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

#endif

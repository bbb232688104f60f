// The bit pattern of a 64-bit float, for comparisons that tell -0 from 0 and NaNs apart.
#ifndef HARMONODE_TESTS_SUPPORT_BITS_H
#define HARMONODE_TESTS_SUPPORT_BITS_H

#include <cstdint>
#include <cstring>

inline std::uint64_t bits(double value)
{
    std::uint64_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

#endif

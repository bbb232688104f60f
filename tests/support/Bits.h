// The bit pattern of a 64-bit float, for comparisons that tell -0 from 0 and NaNs apart,
// and the float of a bit pattern (NaN payloads, subnormals).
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

inline double from_bits(std::uint64_t pattern)
{
    double value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

#endif

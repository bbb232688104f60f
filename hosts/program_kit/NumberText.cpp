#include "hosts/program_kit/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace program_kit {

namespace {

// inf and nan as glibc's printf spells them, also where the C library spells them otherwise.
const char* non_finite_text(double value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

std::string printed(double value, int significant_digits)
{
    if (!std::isfinite(value)) return non_finite_text(value);
    char text[48];
    std::snprintf(text, sizeof text, "%.*g", significant_digits, value);
    return text;
}

}  // namespace

std::string round_trip_text(double value)
{
    if (!std::isfinite(value)) return non_finite_text(value);
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::string data_file_text(double value)
{
    return printed(value, 17);
}

std::string brief_text(double value, int significant_digits)
{
    return printed(value, significant_digits);
}

}  // namespace program_kit

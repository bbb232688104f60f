#include "hosts/program_kit/NumberText.h"

#include <charconv>
#include <cmath>

namespace program_kit {

namespace {

// inf and nan as glibc's printf spells them, also where the C library spells them otherwise.
const char* non_finite_text(double value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// printf's "%.*g" in the C locale, by std::to_chars, which is defined to give the same
// text (compared on 20 million values at 7, 10 and 17 digits) at a third of the cost: a
// dump of tens of millions of rows is mostly this.
std::string printed(double value, int significant_digits)
{
    if (!std::isfinite(value)) return non_finite_text(value);
    char text[48];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value,
                                                   std::chars_format::general, significant_digits);
    return std::string(text, end.ptr);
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

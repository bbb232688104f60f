#include "hosts/program_kit/SpiceNumber.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace program_kit {

const char kSpiceScaleFactors[] = "f p n u m k meg g t";

namespace {

// A scale factor as the exact numbers the value is multiplied and then divided by, so that
// "100u" is the double nearest 1e-4 (100 / 1e6, where 100 * 1e-6 is not).
struct ScaleFactor {
    const char* name;  // in lower case
    double multiplier;
    double divisor;
};

constexpr std::array<ScaleFactor, 11> kScaleFactors = {{
    {"t", 1e12, 1.0},
    {"g", 1e9, 1.0},
    {"meg", 1e6, 1.0},
    {"k", 1e3, 1.0},
    {"m", 1.0, 1e3},
    {"mil", 254.0, 1e7},  // a thousandth of an inch, 25.4e-6
    {"u", 1.0, 1e6},
    {"n", 1.0, 1e9},
    {"p", 1.0, 1e12},
    {"f", 1.0, 1e15},
    {"a", 1.0, 1e18},
}};

std::string lower_case(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<double> spice_number(const std::string& text)
{
    double value = 0.0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (text.empty() || error != std::errc()) return std::nullopt;
    if (stop == end) return value;
    if (!std::isfinite(value)) return std::nullopt;
    const std::string suffix = lower_case(std::string(stop, end));
    for (const ScaleFactor& factor : kScaleFactors) {
        if (suffix != factor.name) continue;
        return value * factor.multiplier / factor.divisor;
    }
    return std::nullopt;
}

}  // namespace program_kit

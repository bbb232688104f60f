// The highest frequency a row may have for a host to evaluate its A·sin(2π·f·t + φ) at its
// times: 2π·f a finite number (beyond it every value is NaN), and one second into the run
// the phase 2π·f·t still resolving a millionth of a turn. A double near x is spaced at
// most x·2^-52 apart, so 2π·f·2^-52 ≤ 2π·1e-6: f at most 2^52·1e-6 Hz, about 4.5 GHz.
// Above it the phase a host computes at t = 1 s is off by more than a millionth of a turn,
// at t = 1e6 s by a whole turn: the series' values are noise. from-table refuses such a
// row; check names it (an error where 2π·f overflows, a warning otherwise).
#ifndef HARMONODE_HOSTS_MDXFILES_EVALUABLEFREQUENCY_H
#define HARMONODE_HOSTS_MDXFILES_EVALUABLEFREQUENCY_H

#include "hosts/program_kit/NumberText.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace mdxfiles {

inline constexpr double kHighestEvaluableFrequency = 4503599627.370496;  // 2^52 * 1e-6 Hz

// Whether a host can evaluate the row's phase over its times (see above).
inline bool evaluable_frequency(double frequency)
{
    return std::fabs(frequency) <= kHighestEvaluableFrequency;
}

// Why it can not: "frequency F Hz: 2*pi*f overflows, every value a host computes is NaN",
// or "... is above 4.5036e+09 Hz, ..."; none when it can.
inline std::optional<std::string> unevaluable_frequency_text(double frequency)
{
    if (evaluable_frequency(frequency)) return std::nullopt;
    using program_kit::brief_text;
    const std::string f = "frequency " + brief_text(frequency, 10) + " Hz";
    if (!std::isfinite(2.0 * std::numbers::pi * frequency))
        return f + ": 2*pi*f overflows, every value a host computes is NaN";
    return f + " is above " + brief_text(kHighestEvaluableFrequency) +
           " Hz, beyond which a host's time can not resolve the phase 2*pi*f*t (a millionth "
           "of a turn one second into the run)";
}

}  // namespace mdxfiles

#endif

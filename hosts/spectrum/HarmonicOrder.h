// Which harmonic of f0 a row's frequency is: the order h (0 for DC) of a row within a
// millionth of f0 of h f0, as the THD, the series' values, the fit's findings and the
// sequence figures count harmonics; none for a row between the harmonics.
#ifndef HARMONODE_HOSTS_SPECTRUM_HARMONICORDER_H
#define HARMONODE_HOSTS_SPECTRUM_HARMONICORDER_H

#include <cmath>
#include <optional>

namespace spectrum {

inline std::optional<double> harmonic_order(double frequency, double f0)
{
    const double h = std::round(frequency / f0);
    if (std::fabs(frequency - h * f0) > 1e-6 * f0) return std::nullopt;
    return h;
}

}  // namespace spectrum

#endif

#include "hosts/spectrum/ThreePhaseSet.h"

#include <cmath>
#include <numbers>

using mdxfiles::SeriesRow;
using mdxfiles::wrapped_phase;

namespace spectrum {

namespace {

// The row's frequency in periods of f0: its whole order where it is a harmonic, so that the
// turn below is exactly a whole number of thirds.
double periods_of_f0(double frequency, double f0)
{
    const double order = std::round(frequency / f0);
    return std::fabs(frequency - order * f0) <= 1e-9 * f0 ? order : frequency / f0;
}

}  // namespace

ThreePhaseRows three_phase_rows(const std::vector<SeriesRow>& rows, double f0,
                                const std::array<double, 3>& fundamental_factors)
{
    // A third of a period of f0 is a turn of (f/f0)·2pi/3 of the row at f; only its part
    // within (-3/2, 3/2] thirds counts, taken exactly (std::remainder is exact).
    constexpr double kThird = 2.0 * std::numbers::pi / 3.0;
    static constexpr double kTurns[] = {0.0, -1.0, 1.0};  // a, b later, c earlier
    ThreePhaseRows set;
    for (std::size_t phase = 0; phase < 3; ++phase) {
        set.phases[phase].reserve(rows.size());
        for (const SeriesRow& row : rows) {
            SeriesRow made = row;
            if (row.frequency != 0.0) {
                const double thirds = std::remainder(periods_of_f0(row.frequency, f0), 3.0);
                if (phase != 0)
                    made.phase = wrapped_phase(row.phase + kTurns[phase] * thirds * kThird);
                if (std::fabs(row.frequency - f0) <= 1e-9 * f0) {
                    made.amplitude *= fundamental_factors[phase];
                }
            }
            set.phases[phase].push_back(made);
        }
    }
    return set;
}

}  // namespace spectrum

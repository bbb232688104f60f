// One row of a Fourier series as an MDX file holds it: e(t) gains A·sin(2π·f·t + φ).
#ifndef HARMONODE_HOSTS_MDXFILES_SERIESROW_H
#define HARMONODE_HOSTS_MDXFILES_SERIESROW_H

#include <cmath>
#include <numbers>

namespace mdxfiles {

struct SeriesRow {
    double frequency = 0.0;  // cycles per unit of the host's time
    double amplitude = 0.0;  // in the source's unit
    double phase = 0.0;      // radians, against sine
};

// The phase the rows that fit and from-table write hold for an angle: the same angle in
// (-pi, pi].
inline double wrapped_phase(double angle)
{
    const double phase = std::remainder(angle, 2.0 * std::numbers::pi);
    return phase <= -std::numbers::pi ? phase + 2.0 * std::numbers::pi : phase;
}

}  // namespace mdxfiles

#endif

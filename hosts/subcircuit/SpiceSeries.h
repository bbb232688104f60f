// A table's series e(t) = c + sum of A*sin(2*pi*f*t + phi), in the terms SPICE sources
// take, with the model library's rules for its rows:
//
//   - a row of frequency 0 (or -0) adds A*sin(phi); the first row, when its frequency is
//     0, also adds its amplitude once as the DC term. Such rows make up the constant c,
//     added in the order of the rows (a SIN source of frequency 0 would not do: SPICE
//     reads FREQ 0 as 1/TSTOP);
//   - every other row is one sine. A negative frequency -f is the frequency f with the
//     amplitude and phase negated, A*sin(-x + phi) = -A*sin(x - phi): negations are exact,
//     so the sine is the row's own to the last bit, and SIN sources need FREQ above 0.
#ifndef HARMONODE_HOSTS_SUBCIRCUIT_SPICESERIES_H
#define HARMONODE_HOSTS_SUBCIRCUIT_SPICESERIES_H

#include "hosts/mdxfiles/SeriesRow.h"

#include <cstddef>
#include <optional>
#include <vector>

using mdxfiles::SeriesRow;

namespace subcircuit {

struct SpiceSine {
    std::size_t row = 0;     // the table's row, from 0
    double amplitude = 0.0;  // may be negative: every SPICE takes a negative VA
    double frequency = 0.0;  // above 0
    double phase = 0.0;      // radians
};

struct SpiceSeries {
    std::optional<double> constant;          // when a row has frequency 0
    std::vector<std::size_t> constant_rows;  // those rows
    std::vector<SpiceSine> sines;            // the other rows, in the table's order
};

// Throws SubcircuitError for a table without rows and for a value that is not a finite
// number ("row 3: the amplitude inf is not a finite number ...").
SpiceSeries spice_series(const std::vector<SeriesRow>& rows);

// The phase in degrees, as SIN's PHASE takes it: the double nearest to radians*180/pi
// (worked out in long double, so that a simulator's degrees*pi/180 gives back the phase
// within a unit in the last place).
double degrees_of(double radians);

}  // namespace subcircuit

#endif

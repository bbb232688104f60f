// A three-phase set of Fourier series made from one phase's rows, as from-table
// --three-phase writes it.
//
// Phase b is phase a a third of the fundamental's period T = 1/f0 later, phase c a third
// earlier: b(t) = a(t - T/3), c(t) = a(t + T/3). So the row of order k of phase b lags phase
// a's by k·120° and phase c's leads it by k·120° (the 5th harmonic negative sequence, the 7th
// positive, the triplen ones zero sequence), and a row between the harmonics, at f, by
// (f/f0)·120°. DC rows are the same in all phases.
//
// An unbalanced set: the fundamental's amplitude (the row at f0) times a factor per phase,
// its phases 120° apart as in the balanced set, the harmonics as they are. Factors 1, 1 - x,
// 1 + x give |V2|/|V1| = |V0|/|V1| = x/sqrt(3) (SequenceFigures.h).
#ifndef HARMONODE_HOSTS_SPECTRUM_THREEPHASESET_H
#define HARMONODE_HOSTS_SPECTRUM_THREEPHASESET_H

#include "hosts/mdxfiles/SeriesRow.h"

#include <array>
#include <vector>

namespace spectrum {

struct ThreePhaseRows {
    std::array<std::vector<mdxfiles::SeriesRow>, 3> phases;  // a, b, c
};

// The set from phase a's rows (frequencies rising, as HarmonicTable gives them) and f0 above
// 0; fundamental_factors multiply the fundamental's amplitude in phases a, b and c.
ThreePhaseRows three_phase_rows(const std::vector<mdxfiles::SeriesRow>& rows, double f0,
                                const std::array<double, 3>& fundamental_factors);

}  // namespace spectrum

#endif

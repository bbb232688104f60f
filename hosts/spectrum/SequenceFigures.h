// The symmetrical components of a three-phase set of Fourier series (Fortescue): per
// harmonic order the magnitudes of its positive, negative and zero sequence, and the
// fundamental's unbalance; from-table --three-phase prints them for the set it writes, a fit
// of three channels for the set it finds.
//
// A phase's rows at a whole multiple k of f0 (within a millionth of f0, as the THD counts
// them) give its phasor of order k: A·e^(jφ) of the row A·sin(2π·k·f0·t + φ), rows of one
// order added as phasors, so that a phase 120° behind has its phasor turned by −120°. With
// a = e^(j·2π/3):
//
//   V0 = (Va + Vb + Vc) / 3,   V1 = (Va + a·Vb + a²·Vc) / 3,   V2 = (Va + a²·Vb + a·Vc) / 3
//
// A balanced set whose phase b lags phase a by k·120° at order k and whose phase c leads it
// by k·120° is positive sequence at k = 1, 4, 7, ..., negative at 2, 5, 8, ... and zero at
// 3, 6, 9, .... The magnitudes are peak values, as the rows' amplitudes are. DC rows are
// not in the figures, nor rows between the harmonics (counted in rows_between).
#ifndef HARMONODE_HOSTS_SPECTRUM_SEQUENCEFIGURES_H
#define HARMONODE_HOSTS_SPECTRUM_SEQUENCEFIGURES_H

#include "hosts/mdxfiles/MdxWriter.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace spectrum {

struct SequenceOrder {
    std::size_t order = 0;  // k: the rows at k·f0
    // |V1|, |V2|, |V0|. A magnitude below 1e-12 of the order's largest, or of the set's
    // largest, is 0: below that it is the rounding of the phases' sines and of the sums that
    // gave their rows, not a part of the set.
    double positive = 0.0;
    double negative = 0.0;
    double zero = 0.0;
};

struct SequenceFigures {
    double f0 = 0.0;
    // Every order from 1 on that one phase at least has a row of, rising.
    std::vector<SequenceOrder> orders;
    // The fundamental's unbalance |V2|/|V1| and |V0|/|V1| (IEC 61000-4-30's u2 and u0 as
    // fractions); none when order 1 has no positive sequence.
    std::optional<double> negative_unbalance;
    std::optional<double> zero_unbalance;
    // Rows of frequency above 0 that are no whole multiple of f0, in the three phases.
    std::size_t rows_between = 0;
};

// The figures of the three phases' rows; f0 above 0.
SequenceFigures sequence_figures(const std::vector<mdxfiles::SeriesRow>& rows_a,
                                 const std::vector<mdxfiles::SeriesRow>& rows_b,
                                 const std::vector<mdxfiles::SeriesRow>& rows_c, double f0);

// The figures as a compact table on stdout: a line per order (order, frequency, positive,
// negative, zero), then the fundamental's unbalance in percent.
void print_sequence_figures(const SequenceFigures& figures);

}  // namespace spectrum

#endif

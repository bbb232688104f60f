// The same Fourier series written with ngspice's own sources: a voltage source becomes a
// chain of SIN sources in series, a current source SIN sources in parallel. PHASE is in
// degrees; a row of frequency 0 becomes a DC source of A*sin(phi), plus A0 for the
// constant of a first row of frequency 0 (ngspice would take a SIN frequency of 0 as
// 1/TSTOP).
#ifndef HARMONODE_TESTS_SPICE_SINENETLIST_H
#define HARMONODE_TESTS_SPICE_SINENETLIST_H

#include "tests/support/FourierTable.h"

#include <string>
#include <vector>

// The netlist lines of the source "kind name n+ n-" (kind 'V' or 'I'), one per row, each
// ending in a line feed; inner nodes of a series chain are named after the source.
std::string sine_source_lines(char kind, const std::string& name, const std::string& positive,
                              const std::string& negative, const std::vector<FourierRow>& rows);

#endif

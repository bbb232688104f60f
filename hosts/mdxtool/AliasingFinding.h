// A record whose harmonics have not fallen by the Nyquist frequency: the harmonics just below
// it (the last fifth of those below it, 16 at most) still above 1 % of the fundamental. The
// harmonics above the Nyquist frequency then fold onto those below it, and the rows may hold
// them: the record may be aliased (sampled too slowly for its harmonics).
#ifndef HARMONODE_HOSTS_MDXTOOL_ALIASINGFINDING_H
#define HARMONODE_HOSTS_MDXTOOL_ALIASINGFINDING_H

#include "hosts/mdxtool/FitDiagnostics.h"

#include <optional>

// For uniform samples; none for others (a simulator's own time points fold nothing).
std::optional<FitFinding> aliasing_finding(const Waveform& wave, const FitRequest& request,
                                           const FitResult& fit);

#endif

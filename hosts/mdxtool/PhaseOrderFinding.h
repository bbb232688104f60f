// Three channels fitted as the phases a, b and c of a three-phase set, in the order the
// --column options name them: a set whose fundamental's negative sequence is larger than
// its positive was most likely given in the order a, c, b, and the warning says which
// --column options turn it.
#ifndef HARMONODE_HOSTS_MDXTOOL_PHASEORDERFINDING_H
#define HARMONODE_HOSTS_MDXTOOL_PHASEORDERFINDING_H

#include "hosts/spectrum/SequenceFigures.h"

#include <optional>
#include <string>

namespace mdxtool {

// "the fundamental's negative sequence 325 is larger than its positive 0: phases given in
// the order a, c, b? (...)" when it is (names given for a, b and c); none otherwise.
std::optional<std::string> reversed_phases_finding(const spectrum::SequenceFigures& figures,
                                                   const std::string& a, const std::string& b,
                                                   const std::string& c);

}  // namespace mdxtool

#endif

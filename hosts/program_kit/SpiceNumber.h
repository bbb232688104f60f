// Numbers as SPICE users write them: a plain number ("0.04", "4e-2", "inf") or a finite
// one followed by one of SPICE's scale factors, read as ngspice reads them, in any letter
// case: t 1e12, g 1e9, meg 1e6, k 1e3, m 1e-3 (so "M" is milli too), mil 25.4e-6, u 1e-6,
// n 1e-9, p 1e-12, f 1e-15, a 1e-18. Unlike a netlist, nothing may follow the scale factor:
// a unit ("40ms") is refused, not skipped, so that a typing slip cannot pass unseen.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_SPICENUMBER_H
#define HARMONODE_HOSTS_PROGRAM_KIT_SPICENUMBER_H

#include <optional>
#include <string>

namespace program_kit {

// The value of text, or nothing when it is neither form.
std::optional<double> spice_number(const std::string& text);

// The common scale factors, for messages: "f p n u m k meg g t".
extern const char kSpiceScaleFactors[];

}  // namespace program_kit

#endif

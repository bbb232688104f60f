// The variables of the host's equation system that one source uses; row i is the
// equation of variable i.
#ifndef HARMONODE_PLUGIN_SOURCEVARIABLES_H
#define HARMONODE_PLUGIN_SOURCEVARIABLES_H

#include <cstdint>

inline constexpr std::int32_t kVariableN1 = 0;      // potential of pin "N1"
inline constexpr std::int32_t kVariableN2 = 1;      // potential of pin "N2"
inline constexpr std::int32_t kVariableBranch = 2;  // the source's own branch current

#endif

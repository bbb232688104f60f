// Solving the host's small dense systems A*x = b by Gaussian elimination with partial
// pivoting.
#ifndef HARMONODE_HOSTS_SIM_DENSESOLVE_H
#define HARMONODE_HOSTS_SIM_DENSESOLVE_H

#include "host/HarmonodeModel.h"

#include <array>
#include <cstddef>

namespace sim {

// The instance's variables: potentials of N1 and N2, the branch current.
inline constexpr std::size_t kVariables = kVariableCount;
using Vector3 = std::array<double, kVariables>;
using Matrix3 = std::array<Vector3, kVariables>;  // [row][column]

// False when the system is singular: a pivot is exactly zero, or the solution is not a
// finite number although A and b are (the system is too close to singular to solve).
bool solve_dense(Matrix3 a, Vector3 b, Vector3& x);

}  // namespace sim

#endif

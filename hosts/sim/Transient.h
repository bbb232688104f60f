// The run over the fixed time points. At each point t_k the host solves the circuit
// (Circuit.h) by Newton iterations: it sets the time, the state and its derivatives, calls
// the time-step callback, and solves with the right sides the library wrote, until the
// solution no longer changes (every variable within 1e-12 of its previous value,
// relatively). The outputs the library set in that last call are those of the solved
// state; the point is then accepted (the acceptance callback) and its row written. The
// first iteration starts from the previous point's solution, t_0's from zeros, so a
// linear circuit converges on the second iteration.
#ifndef HARMONODE_HOSTS_SIM_TRANSIENT_H
#define HARMONODE_HOSTS_SIM_TRANSIENT_H

#include "hosts/embedding/ModelInstance.h"
#include "hosts/sim/Circuit.h"
#include "hosts/sim/CsvTable.h"
#include "hosts/sim/TimeGrid.h"

namespace sim {

inline constexpr int kMaxNewtonIterations = 50;
inline constexpr double kNewtonTolerance = 1e-12;

// True when every variable of next is within kNewtonTolerance of current, relatively.
bool solution_settled(const Vector3& next, const Vector3& current);

// Runs every time point of the grid; a run failure (HostError) stops it.
void run_transient(embedding::ModelInstance& instance, const Load& load, const TimeGrid& grid,
                   CsvTable& table);

}  // namespace sim

#endif

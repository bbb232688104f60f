// The circuit harmonode-sim solves: the instance's pins "N1" and "N2" with a load between
// them, a resistor in parallel with a capacitor, and "N2" as ground.
//
// Modified nodal analysis over the instance's three variables x = (v1, v2, i): v1 and v2
// the potentials of "N1" and "N2", i the source's branch current. Row k is the equation of
// variable k. The host solves
//
//     G*x + r + i_load(x) = 0
//
// where G holds the matrix entries the library declared, r the right sides it writes at
// every time point, and i_load the currents leaving "N1" and "N2" through the load (rows 0
// and 1 are the current balances of the pins). A voltage source's row 2 then reads
// v1 - v2 + r2 = 0 with r2 = -e(t), so its "V" equals its "EMF"; a current source's row 2
// reads i + r2 = 0, so i = e(t). The branch current i flows from "N1" through the source to
// "N2": a voltage source driving a resistor R has i = -V/R.
//
// Ground: the current balance of "N2" (row 1) is replaced by v2 = 0. A resistor of 0 ohms
// shorts "N1" to ground: row 0 becomes v1 - v2 = 0 as well. An infinite resistance is no
// resistor; a capacitance of 0 no capacitor.
//
// The capacitor is integrated by backward Euler: its current at t_k is
// C*(u_k - u_(k-1))/dt with u = v1 - v2, and the time derivatives of all three variables
// are (x_k - x_(k-1))/dt. Backward Euler is used for its damping: the operating point's
// derivatives of 0 and the sources' kinks leave no ringing in "dV" and "dI". At the
// operating point (t_0) the capacitor is open and all derivatives are 0.
#ifndef HARMONODE_HOSTS_SIM_CIRCUIT_H
#define HARMONODE_HOSTS_SIM_CIRCUIT_H

#include "host/HarmonodeModel.h"
#include "hosts/sim/DenseSolve.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

struct Load {
    double resistance = 1000.0;  // ohms; infinity: no resistor; 0: a short
    double capacitance = 0.0;    // farads
};

// How a time point is integrated: the operating point, or a backward Euler step of dt from
// the accepted solution of the previous time point.
struct Step {
    bool operating_point = true;
    double dt = 0.0;
    Vector3 previous{};
};

class Circuit {
public:
    // The library's matrix values in the order it set them: a position set twice keeps
    // its latest value.
    Circuit(const std::vector<CMatrixEntry>& library_matrix, Load load);

    // The solution at one time point for the right sides the library wrote, or nothing
    // when the system is singular.
    std::optional<Vector3> solve(const Vector3& right_sides, const Step& step) const;

    // The time derivatives that belong to state x at this step (what GetDSVVal answers).
    static Vector3 derivatives(const Vector3& x, const Step& step);

private:
    Matrix3 library_{};
    Load load_;
};

}  // namespace sim

#endif

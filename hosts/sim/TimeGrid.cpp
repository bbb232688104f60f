#include "hosts/sim/TimeGrid.h"

#include "hosts/program_kit/HostError.h"

#include <cmath>

using program_kit::usage_error;

namespace sim {

TimeGrid make_time_grid(double tstart, double tstop, double dt)
{
    if (!std::isfinite(tstart) || !std::isfinite(tstop) || !std::isfinite(dt)) {
        throw usage_error("--tstart, --tstop and --dt must be finite numbers");
    }
    if (!(dt > 0.0)) throw usage_error("--dt must be greater than 0");
    if (tstop < tstart) throw usage_error("--tstop must not be less than --tstart");
    // Rounds to the nearest whole step: 0.02 / 1e-5 gives K = 2000, hence 2001 points.
    const double steps = std::floor((tstop - tstart) / dt + 0.5);
    // Strictly less, because K steps make K + 1 points; an infinite quotient stops here, before
    // the integer cast.
    if (!(steps < static_cast<double>(kMaxTimePoints))) {
        throw usage_error("more than " + std::to_string(kMaxTimePoints) +
                          " time points: choose a larger --dt or a shorter time span");
    }
    TimeGrid grid;
    grid.tstart = tstart;
    grid.dt = dt;
    grid.last_index = static_cast<std::uint64_t>(steps);
    return grid;
}

}  // namespace sim

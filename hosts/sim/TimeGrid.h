// The fixed time points of a run: t_k = tstart + k*dt for k = 0..K, each computed by one
// multiplication and one addition so that rounding does not accumulate over a long run.
#ifndef HARMONODE_HOSTS_SIM_TIMEGRID_H
#define HARMONODE_HOSTS_SIM_TIMEGRID_H

#include <cstdint>

namespace sim {

struct TimeGrid {
    double tstart = 0.0;
    double dt = 1e-5;
    std::uint64_t last_index = 0;  // K: the points are k = 0..K

    double time(std::uint64_t k) const { return tstart + static_cast<double>(k) * dt; }
    std::uint64_t point_count() const { return last_index + 1; }
};

// The most time points one run makes; more is a usage error rather than a run that fills
// the disk.
inline constexpr std::uint64_t kMaxTimePoints = 100'000'000;

// K = floor((tstop - tstart)/dt + 0.5). Throws a usage error for dt <= 0, tstop < tstart,
// values that are not finite, or more than kMaxTimePoints points.
TimeGrid make_time_grid(double tstart, double tstop, double dt);

}  // namespace sim

#endif

// The fixed time points: their count, each point computed by multiplication, and the
// values that are usage errors.
#include "hosts/program_kit/HostError.h"
#include "hosts/sim/TimeGrid.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using program_kit::HostError;
using program_kit::kExitUsage;
using sim::make_time_grid;
using sim::TimeGrid;

namespace {

// Builds grids from a start, a stop and a step and compares them with expected results, one
// GridCase per row. Accepted rows check the index of the last point; the refusal test reuses the
// struct but reads only its three times.
struct GridCase {
    double tstart, tstop, dt;
    std::uint64_t last_index;
};

TEST(TimeGrid, CountsPointsByRounding)
{
    // The span divided by dt is rounded to the nearest whole number: 1/0.3 = 3.33 gives 3, and
    // 1/0.4 = 2.5 gives 3, so the last point (1.2) may lie past tstop.
    const GridCase cases[] = {
        {0.0, 0.02, 1e-5, 2000},     {0.0, 0.0, 1e-5, 0},         {0.0, 1.0, 0.3, 3},
        {0.0, 1.0, 0.4, 3},          {0.0, 1.0, 0.6, 2},          {-1.0, 1.0, 0.5, 4},
        {0.0, 1e-5 * 0.49, 1e-5, 0}, {0.0, 1e-5 * 0.51, 1e-5, 1},
    };
    for (const GridCase& c : cases) {
        const TimeGrid grid = make_time_grid(c.tstart, c.tstop, c.dt);
        EXPECT_EQ(grid.last_index, c.last_index) << c.tstart << " " << c.tstop << " " << c.dt;
        EXPECT_EQ(grid.point_count(), c.last_index + 1);
    }
}

TEST(TimeGrid, ComputesEachPointFromItsIndex)
{
    const TimeGrid grid = make_time_grid(0.5, 0.52, 1e-5);
    for (std::uint64_t k : {0ULL, 1ULL, 1234ULL, 2000ULL}) {
        // Compared exactly, since a running sum of dt would gather rounding errors by k = 2000.
        EXPECT_EQ(grid.time(k), 0.5 + static_cast<double>(k) * 1e-5);
    }
}

TEST(TimeGrid, RefusesImpossibleGrids)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The last row fails by its count: 1e300 steps do not fit a 64-bit index.
    const GridCase cases[] = {{0.0, 1.0, 0.0, 0},
                              {0.0, 1.0, -1e-5, 0},
                              {1.0, 0.5, 1e-5, 0},
                              {0.0, inf, 1e-5, 0},
                              {0.0, 1.0, 1e-300, 0}};
    for (const GridCase& c : cases) {
        try {
            make_time_grid(c.tstart, c.tstop, c.dt);
            ADD_FAILURE() << "accepted " << c.tstart << " " << c.tstop << " " << c.dt;
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitUsage);
        }
    }
}

}  // namespace

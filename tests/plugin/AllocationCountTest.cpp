// The time step and the acceptance allocate nothing.
#include "plugin/Exports.h"
#include "tests/plugin/AllocationCounter.h"
#include "tests/plugin/PluginHost.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeStep, AllocatesNothing)
{
    PluginHost host;
    host.give_record({{0.0, 1.0, 0.0}, {50.0, 2.0, 0.5}, {150.0, 0.5, -1.0}});
    // The recording host allocates while it keeps a trace and when it first sees a right
    // side or an output; with the trace off and one step taken before counting, whatever
    // is counted below comes from the library.
    host.trace.set_on(false);
    host.instance.time = 0.001;
    ASSERT_EQ(Simulate_Harmonode(&host.instance), 1);

    long allocations = 0;
    {
        const AllocationCount count;
        for (int step = 1; step <= 100; ++step) {
            host.instance.time = 0.001 * step;
            Simulate_Harmonode(&host.instance);
            Validate_Harmonode(&host.instance);
        }
        allocations = count.counted();
    }
    EXPECT_EQ(allocations, 0);
}

TEST(TimeStep, AllocationCountSeesAnAllocation)
{
    const AllocationCount count;
    auto table = make_table({{1.0, 1.0, 0.0}});
    EXPECT_GE(count.counted(), 4) << "the table and its three arrays";
}

}  // namespace

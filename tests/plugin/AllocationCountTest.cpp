// The time step allocates nothing: every operator new of this program and every zeroed
// allocation of the class library are counted while it runs.
#include "platform/Allocation.h"
#include "plugin/Exports.h"
#include "tests/plugin/PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};

bool count_zeroed_allocation(std::size_t)
{
    ++g_allocations;
    return true;
}

void* counted_allocation(std::size_t bytes)
{
    ++g_allocations;
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t bytes)
{
    return counted_allocation(bytes);
}
void* operator new[](std::size_t bytes)
{
    return counted_allocation(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    ++g_allocations;
    return std::malloc(bytes == 0 ? 1 : bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    ++g_allocations;
    return std::malloc(bytes == 0 ? 1 : bytes);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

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

    const AllocationHook previous = SetAllocationHook(&count_zeroed_allocation);
    g_allocations = 0;
    for (int step = 1; step <= 100; ++step) {
        host.instance.time = 0.001 * step;
        Simulate_Harmonode(&host.instance);
        Validate_Harmonode(&host.instance);
    }
    const long counted = g_allocations;
    SetAllocationHook(previous);
    EXPECT_EQ(counted, 0);
}

}  // namespace

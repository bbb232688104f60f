#include "fuzz/FuzzSupport.h"

#include "platform/Allocation.h"
#include "platform/FileFault.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Fuzz targets run their inputs one at a time on one thread.
unsigned g_operations_until_fault = 0;
bool g_fault_happened = false;

bool is_planned_fault()
{
    if (g_operations_until_fault == 0) return false;
    if (--g_operations_until_fault != 0) return false;
    g_fault_happened = true;
    return true;
}

bool may_allocate(std::size_t bytes)
{
    return bytes <= kFuzzAllocationLimit && !is_planned_fault();
}

bool fails_file_operation(eFileOperation, const char*, std::uint64_t)
{
    return is_planned_fault();
}

}  // namespace

void limit_allocations()
{
    SetAllocationHook(&may_allocate);
}

void plan_fault(unsigned nth)
{
    g_operations_until_fault = nth;
    g_fault_happened = false;
    // Installed only while a fault is planned: the file layer takes another, faster way
    // through a buffer when no hook is installed, and both ways are fuzzed.
    SetFileFaultHook(nth != 0 ? &fails_file_operation : nullptr);
}

bool fault_happened()
{
    return g_fault_happened;
}

void oracle_failed(const char* expectation, const char* file, int line)
{
    std::fprintf(stderr, "==fuzz oracle== %s:%d: expected %s\n", file, line, expectation);
    std::abort();
}

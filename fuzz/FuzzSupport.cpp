#include "fuzz/FuzzSupport.h"

#include "platform/Allocation.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool within_limit(std::size_t bytes)
{
    return bytes <= kFuzzAllocationLimit;
}
}  // namespace

void limit_allocations()
{
    SetAllocationHook(&within_limit);
}

void oracle_failed(const char* expectation, const char* file, int line)
{
    std::fprintf(stderr, "==fuzz oracle== %s:%d: expected %s\n", file, line, expectation);
    std::abort();
}

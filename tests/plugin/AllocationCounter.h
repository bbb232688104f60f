// Counts every allocation of this program: operator new in all its forms (replaced in
// AllocationCounter.cpp, a file of its own so that no caller inlines the replacement) and
// the class library's zeroed allocations while counting is on.
#ifndef HARMONODE_TESTS_PLUGIN_ALLOCATIONCOUNTER_H
#define HARMONODE_TESTS_PLUGIN_ALLOCATIONCOUNTER_H

#include "platform/Allocation.h"

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations since this object was made.
    long counted() const;

private:
    long start_;
    AllocationHook previous_;
};

#endif

// A plan of one file fault for a test, installed through the file layer's fault seam for
// the lifetime of the object: which operation fails, in which opening (1: the first file
// opened while the plan is active; the loader opens the header file first and the data
// file second) and, for reads, from which byte position on.
#ifndef HARMONODE_TESTS_SUPPORT_FAULTPLAN_H
#define HARMONODE_TESTS_SUPPORT_FAULTPLAN_H

#include "platform/FileFault.h"

#include <cstdint>

struct FaultPlan {
    eFileOperation operation;
    int opening;
    std::uint64_t from_position = 0;
};

class ScopedFaultPlan {
public:
    explicit ScopedFaultPlan(const FaultPlan& plan);
    ~ScopedFaultPlan();
    ScopedFaultPlan(const ScopedFaultPlan&) = delete;
    ScopedFaultPlan& operator=(const ScopedFaultPlan&) = delete;

    // How many files were opened (or tried) while the plan was active.
    int openings() const;
    // How many operations the plan made fail.
    int faults() const;
};

#endif

/*
 * Counts file openings through one process-wide hook and fails the operations that match the
 * active plan. The constructor resets plan and counts before it installs the hook.
 */
#include "tests/support/FaultPlan.h"

namespace {

// The fault seam takes a plain function, so the active plan lives here; one at a time.
struct ActivePlan {
    FaultPlan plan{FILE_OPERATION_OPEN, 0, 0};
    int openings = 0;
    int faults = 0;
};
ActivePlan g_active;

bool follow_plan(eFileOperation operation, const char*, std::uint64_t position)
{
    // Counted before the comparison, so an open fault planned for opening 1 hits the first open
    // itself; reads count towards the latest opening.
    if (operation == FILE_OPERATION_OPEN) ++g_active.openings;
    const FaultPlan& plan = g_active.plan;
    const bool fails = operation == plan.operation && g_active.openings == plan.opening &&
                       (operation != FILE_OPERATION_READ || position >= plan.from_position);
    if (fails) ++g_active.faults;
    return fails;
}

}  // namespace

ScopedFaultPlan::ScopedFaultPlan(const FaultPlan& plan)
{
    g_active = ActivePlan{plan, 0, 0};
    SetFileFaultHook(&follow_plan);
}

ScopedFaultPlan::~ScopedFaultPlan()
{
    SetFileFaultHook(nullptr);
}

int ScopedFaultPlan::openings() const
{
    return g_active.openings;
}
int ScopedFaultPlan::faults() const
{
    return g_active.faults;
}

#include "platform/Allocation.h"

#include <atomic>
#include <cstdlib>
#include <limits>

namespace {
std::atomic<AllocationHook> g_allocationHook{nullptr};
}

AllocationHook SetAllocationHook(AllocationHook pHook) { return g_allocationHook.exchange(pHook); }

void* AllocateZeroed(std::size_t nCount, std::size_t nSize) noexcept
{
    if (nSize != 0 && nCount > std::numeric_limits<std::size_t>::max() / nSize) return nullptr;
    const std::size_t nBytes = nCount * nSize;
    if (AllocationHook pHook = g_allocationHook.load(std::memory_order_relaxed)) {
        if (!pHook(nBytes)) return nullptr;
    }
    return std::calloc(nBytes == 0 ? 1 : nBytes, 1);
}

void ReleaseAllocation(void* p) noexcept { std::free(p); }

// Zeroed, non-throwing allocation behind a hook that tests and fuzz builds can make fail.
//
// The coefficient table obtains its arrays here. A zeroed allocation leaves rows that no
// reader reaches at 0 and costs nothing for pages that are never touched. The hook lets a
// test refuse an allocation of a given size without asking the system for an impossible
// amount (which sanitizers treat as a fatal error).
#ifndef HARMONODE_PLATFORM_ALLOCATION_H
#define HARMONODE_PLATFORM_ALLOCATION_H

#include <cstddef>

// Decides whether an allocation of nBytes may proceed; false makes it fail.
typedef bool (*AllocationHook)(std::size_t nBytes);

// Installs a hook (null: every allocation goes to the system). Returns the previous hook.
// Meant for tests and fuzz builds; the library itself never installs one.
AllocationHook SetAllocationHook(AllocationHook pHook);

// nCount * nSize zeroed bytes, or null when the hook refuses, the product overflows or the
// system has no memory. A request of 0 bytes yields a valid, unique pointer.
void* AllocateZeroed(std::size_t nCount, std::size_t nSize) noexcept;

// Releases what AllocateZeroed returned; null is allowed.
void ReleaseAllocation(void* p) noexcept;

// How many blocks AllocateZeroed has handed out that ReleaseAllocation has not taken back:
// tests and fuzz builds see from it whether a table was released or lost.
std::size_t CountLiveAllocations() noexcept;

#endif

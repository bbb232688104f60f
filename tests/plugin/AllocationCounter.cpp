/*
 * Replaces the program's global operator new and delete so that each call of new adds one to a
 * shared atomic counter. The memory comes from malloc, so every delete form has to hand it to
 * free. An AllocationCount notes the counter when made and reports the difference; while it lives,
 * its hook adds the zeroed allocations, and its destructor puts the previous hook back.
 */
#include "tests/plugin/AllocationCounter.h"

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

void* counted(std::size_t bytes) noexcept
{
    ++g_allocations;
    // malloc(0) may return null, which counted_or_throw would turn into bad_alloc.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void* counted_or_throw(std::size_t bytes)
{
    if (void* p = counted(bytes)) return p;
    throw std::bad_alloc();
}
}  // namespace

AllocationCount::AllocationCount()
    : start_(g_allocations), previous_(SetAllocationHook(&count_zeroed_allocation))
{
}
AllocationCount::~AllocationCount()
{
    SetAllocationHook(previous_);
}
long AllocationCount::counted() const
{
    return g_allocations - start_;
}

void* operator new(std::size_t bytes)
{
    return counted_or_throw(bytes);
}
void* operator new[](std::size_t bytes)
{
    return counted_or_throw(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    return counted(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return counted(bytes);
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
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

#include "platform/Allocation.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
#define HARMONODE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HARMONODE_ADDRESS_SANITIZER 1
#endif
#endif

// Large blocks come from huge pages where Linux offers them: a fresh block of small pages
// costs one page fault per 4 KiB when it is first written, which on a virtual machine
// costs more than filling the block. The sanitizer build keeps every block on the heap,
// where its bounds are guarded.
#if defined(__linux__) && !defined(HARMONODE_ADDRESS_SANITIZER)
#define HARMONODE_HUGE_PAGE_BLOCKS 1
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

std::atomic<AllocationHook> g_allocationHook{nullptr};
std::atomic<std::size_t> g_nLiveAllocations{0};

// In front of every block: how it was obtained, so that it is released the same way. Its
// size keeps the block after it aligned as the heap aligns.
struct alignas(std::max_align_t) CBlockHeader {
    std::size_t m_nMappedBytes;  // the length of its own mapping; 0 when from the heap
};

void* FromHeap(std::size_t nBytes) noexcept
{
    auto* pHeader = static_cast<CBlockHeader*>(std::calloc(sizeof(CBlockHeader) + nBytes, 1));
    if (pHeader == nullptr) return nullptr;
    pHeader->m_nMappedBytes = 0;
    return pHeader + 1;
}

#ifdef HARMONODE_HUGE_PAGE_BLOCKS

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// True when the kernel hands out transparent huge pages to a mapping that asks for them.
bool AreHugePagesOffered() noexcept
{
    static const bool bOffered = [] {
        const int nDescriptor =
            open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
        if (nDescriptor < 0) return false;
        char szSetting[128] = {};
        const ssize_t nRead = read(nDescriptor, szSetting, sizeof szSetting - 1);
        close(nDescriptor);
        return nRead > 0 && (std::strstr(szSetting, "[always]") != nullptr ||
                             std::strstr(szSetting, "[madvise]") != nullptr);
    }();
    return bOffered;
}

// nBytes (a whole number of pages) in a mapping of their own that starts on a huge page
// boundary, the whole huge pages of it asked to be backed by huge pages; null on failure.
// An inaccessible reservation of one huge page more finds the boundary; what lies outside
// the mapping is given back at once.
void* MapOnHugePages(std::size_t nBytes) noexcept
{
    void* pReserved = mmap(nullptr, nBytes + kHugePage, PROT_NONE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pReserved == MAP_FAILED) return nullptr;
    const auto nReserved = reinterpret_cast<std::uintptr_t>(pReserved);
    const std::uintptr_t nStart = (nReserved + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
    void* pMapping = mmap(reinterpret_cast<void*>(nStart), nBytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (pMapping == MAP_FAILED) {
        munmap(pReserved, nBytes + kHugePage);
        return nullptr;
    }
    if (nStart > nReserved) munmap(pReserved, nStart - nReserved);
    const std::uintptr_t nEnd = nStart + nBytes;
    if (nReserved + nBytes + kHugePage > nEnd) {
        munmap(reinterpret_cast<void*>(nEnd), nReserved + nBytes + kHugePage - nEnd);
    }
    // Only whole huge pages: the rest of the last one would be memory nobody asked for.
    madvise(pMapping, nBytes / kHugePage * kHugePage, MADV_HUGEPAGE);
    return pMapping;
}

void* FromHugePages(std::size_t nBytes) noexcept
{
    const auto nPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t nMapped = (sizeof(CBlockHeader) + nBytes + nPage - 1) / nPage * nPage;
    auto* pHeader = static_cast<CBlockHeader*>(MapOnHugePages(nMapped));
    if (pHeader == nullptr) return nullptr;
    pHeader->m_nMappedBytes = nMapped;
    return pHeader + 1;
}

#endif

}  // namespace

AllocationHook SetAllocationHook(AllocationHook pHook)
{
    return g_allocationHook.exchange(pHook);
}

void* AllocateZeroed(std::size_t nCount, std::size_t nSize) noexcept
{
    constexpr std::size_t kMaxBytes = std::numeric_limits<std::size_t>::max() / 2;
    if (nSize != 0 && nCount > kMaxBytes / nSize) return nullptr;
    const std::size_t nBytes = nCount * nSize;
    if (AllocationHook pHook = g_allocationHook.load(std::memory_order_relaxed)) {
        if (!pHook(nBytes)) return nullptr;
    }
    void* p = nullptr;
#ifdef HARMONODE_HUGE_PAGE_BLOCKS
    if (nBytes >= kHugePage && AreHugePagesOffered()) p = FromHugePages(nBytes);
#endif
    if (p == nullptr) p = FromHeap(nBytes);
    if (p != nullptr) g_nLiveAllocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void ReleaseAllocation(void* p) noexcept
{
    if (p == nullptr) return;
    g_nLiveAllocations.fetch_sub(1, std::memory_order_relaxed);
    CBlockHeader* pHeader = static_cast<CBlockHeader*>(p) - 1;
#ifdef HARMONODE_HUGE_PAGE_BLOCKS
    if (pHeader->m_nMappedBytes != 0) {
        munmap(pHeader, pHeader->m_nMappedBytes);
        return;
    }
#endif
    std::free(pHeader);
}

std::size_t CountLiveAllocations() noexcept
{
    return g_nLiveAllocations.load(std::memory_order_relaxed);
}

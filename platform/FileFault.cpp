/*
 * Keeps one process-wide hook in an atomic pointer and asks it whether a file operation should
 * fail.
 */
#include "platform/FileFault.h"

#include <atomic>

namespace {
std::atomic<FileFaultHook> g_fileFaultHook{nullptr};
}

FileFaultHook SetFileFaultHook(FileFaultHook pHook) noexcept
{
    return g_fileFaultHook.exchange(pHook);
}

bool IsFileFaultHookInstalled() noexcept
{
    return g_fileFaultHook.load(std::memory_order_relaxed) != nullptr;
}

bool IsFileFaultInjected(eFileOperation eOperation, const char* szFileName,
                         std::uint64_t nPosition) noexcept
{
    // Loaded once, so a concurrent exchange to null cannot fall between test and call.
    const FileFaultHook pHook = g_fileFaultHook.load(std::memory_order_relaxed);
    return pHook != nullptr && pHook(eOperation, szFileName, nPosition);
}

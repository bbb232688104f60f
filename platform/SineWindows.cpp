// Sine on Windows: the system C runtime's sin, ucrtbase.dll's where the system has it, else
// msvcrt.dll's; never the MinGW-w64 runtime's x87 sin (see Sine.h).
#include "platform/Sine.h"

#include <windows.h>

#include <atomic>

// msvcrt.dll's sin, bound by the loader through the import table. MinGW-w64's import
// library for msvcrt.dll leaves out the call stub of sin (its own sin takes that name) but
// keeps the import slot, which is reached by this name.
extern "C" double (*__imp_sin)(double);

namespace {

double ResolveSine(double dX) noexcept;

// Starts at the resolver, which replaces itself by the runtime's sin at the first call.
// Constant-initialised (constexpr constructor): nothing runs at load time.
std::atomic<SineFunction> g_pfnSine{&ResolveSine};
static_assert(std::atomic<SineFunction>::is_always_lock_free,
              "the sine is looked up without a lock");

double ResolveSine(double dX) noexcept
{
    SineFunction pfnSine = FindUcrtSine();
    if (pfnSine == nullptr) pfnSine = GetMsvcrtSine();
    g_pfnSine.store(pfnSine, std::memory_order_release);
    return pfnSine(dX);
}

}  // namespace

SineFunction FindUcrtSine() noexcept
{
    // From the system directory only, never from the host's folder or the current one.
    // Systems without that search flag (Windows 7 without its loader update) refuse it: they
    // get msvcrt.dll's sin.
    HMODULE hUcrt = LoadLibraryExW(L"ucrtbase.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (hUcrt == nullptr) return nullptr;
    // GetProcAddress gives a generic function pointer; sin's type is fixed by the C runtime.
    const auto pfnSine =
        reinterpret_cast<SineFunction>(reinterpret_cast<void*>(GetProcAddress(hUcrt, "sin")));
    if (pfnSine == nullptr) FreeLibrary(hUcrt);
    return pfnSine;
}

SineFunction GetMsvcrtSine() noexcept
{
    return __imp_sin;
}

double Sine(double dX) noexcept
{
    return g_pfnSine.load(std::memory_order_acquire)(dX);
}

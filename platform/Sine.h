// Sine: the 64-bit sine of the platform's C runtime, the one the series is evaluated with.
//
// Linux: the C library's sin (glibc's: correctly rounded for nearly every argument, and
// never more than one unit in the last place off).
//
// Windows: the sin of the system's C runtime, ucrtbase.dll where the system has one, else
// msvcrt.dll. Not the MinGW-w64 runtime's own sin, which a static link would bring in: that
// one is the x87 fsin instruction, whose reduction by a 66-bit pi loses the low bits near
// every multiple of pi (sin of the double nearest pi comes out 1.2246063538223773e-16, not
// 1.2246467991473532e-16) and is up to 8e-12 off at the arguments of a 1 MHz row in the
// first 1000 s.
//
// msvcrt.dll is imported by name, so the loader binds its sin before any call; ucrtbase.dll,
// which older systems lack, is looked up at the first call (LoadLibraryEx from the system
// directory, then GetProcAddress), so no code of the library's own runs at load time and the
// library adds neither an export nor an import of a DLL the system may lack. The function
// found is kept in an atomic pointer: two threads that make the first call at once both
// look it up and store the same value, without a lock. ucrtbase.dll stays loaded for the
// rest of the process.
//
// docs/sine.md gives the measured agreement between the platforms.
#ifndef HARMONODE_PLATFORM_SINE_H
#define HARMONODE_PLATFORM_SINE_H

#ifndef _WIN32
#include <cmath>

// sin(dX) of the C library, inline: the time step calls it once per row.
inline double Sine(double dX) noexcept
{
    return std::sin(dX);
}
#else
// sin(dX) of the system C runtime.
double Sine(double dX) noexcept;

// A system C runtime's sine, for the tests that check each one.
typedef double (*SineFunction)(double dX);

// ucrtbase.dll's sin, or null when the system has no ucrtbase.dll.
SineFunction FindUcrtSine() noexcept;

// msvcrt.dll's sin (imported, so always there).
SineFunction GetMsvcrtSine() noexcept;
#endif

#endif

// Sine on POSIX systems: the C library's sin.
#include "platform/Sine.h"

#include <cmath>

double Sine(double dX) noexcept
{
    return std::sin(dX);
}

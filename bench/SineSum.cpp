/*
 * Adds up the rows' sines at time t in row order, in steps whose rounding matters because
 * BM_TimeStep compares the result with ==.
 */
#include "bench/SineSum.h"

#include "mdx/MDXData.h"

#include <cmath>
#include <cstddef>

double sine_sum(const BenchRows& rows, double t)
{
    const std::size_t row_count = rows.frequency.size();
    if (row_count == 0) return 0.0;
    const double* frequency = rows.frequency.data();
    const double* amplitude = rows.amplitude.data();
    const double* phase = rows.phase.data();
    // A first row of frequency 0 enters as a constant; the loop visits it again and adds
    // sin(phase) times its amplitude, 0 for phase 0.
    double sum = frequency[0] == 0.0 ? amplitude[0] : 0.0;
    for (std::size_t i = 0; i < row_count; ++i) {
        double x = frequency[i] * kTwoPi;
        x = x * t;
        x = x + phase[i];
        sum = std::sin(x) * amplitude[i] + sum;
    }
    return sum;
}

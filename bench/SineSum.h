// The series summed by a bare loop: the same rows, the same steps in the same order as the
// table's evaluation, and nothing else. One sine per row is the floor of a time step's work.
#ifndef HARMONODE_BENCH_SINESUM_H
#define HARMONODE_BENCH_SINESUM_H

#include "bench/BenchRows.h"

double sine_sum(const BenchRows& rows, double t);

// The times of successive steps, the same sequence for every benchmark that steps.
class StepClock {
public:
    double next()
    {
        const double t = static_cast<double>(step_) * kStep;
        ++step_;
        return t;
    }

private:
    static constexpr double kStep = 1.0e-7;
    unsigned long long step_ = 0;
};

#endif

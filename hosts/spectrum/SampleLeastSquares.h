// The series of DC and harmonics 1..H of f0 that is nearest the samples as they are, at their
// own times (least squares): what a record with a gap, or one too short for the spectrum's
// estimate, is fitted by, with nothing drawn through the places where it has no samples.
#ifndef HARMONODE_HOSTS_SPECTRUM_SAMPLELEASTSQUARES_H
#define HARMONODE_HOSTS_SPECTRUM_SAMPLELEASTSQUARES_H

#include <cstddef>
#include <utility>
#include <vector>

namespace spectrum {

struct LeastSquaresSeries {
    double dc = 0.0;
    std::vector<double> amplitude;  // [h], h = 1..H (index 0 unused)
    std::vector<double> phase;      // of A sin(2 pi h f0 t + phase)
    double residual_rms = 0.0;      // over the samples taken
    bool solved = false;            // false: the samples do not determine the coefficients
};

// The least-squares series of the samples i in [first, last] (every stride-th of them).
LeastSquaresSeries least_squares_series(const std::vector<double>& time,
                                        const std::vector<double>& value, std::size_t first,
                                        std::size_t last, double f0, std::size_t harmonics,
                                        std::size_t stride = 1);

// The f0 in [low, high] whose least-squares series leaves the smallest residual: a scan of
// the interval with scan_harmonics (1: the line of the fundamental alone, which has one
// minimum where a series of many harmonics has one at every sub-harmonic too), then the
// vertices of parabolas through the sums of squares about its best point with harmonics. The scan's
// points lie a tenth of the samples' span's frequency apart, a small share of the width of the
// residual's dip.
double least_squares_f0(const std::vector<double>& time, const std::vector<double>& value,
                        std::size_t first, std::size_t last, double low, double high,
                        std::size_t scan_harmonics, std::size_t harmonics);

// The longest run of samples in [first, last] without a gap of the steps' gaps, as
// [begin, end]: uniform samples for a spectrum's estimate of f0.
std::pair<std::size_t, std::size_t> longest_run(const std::vector<double>& time, std::size_t first,
                                                std::size_t last, double step);

}  // namespace spectrum

#endif

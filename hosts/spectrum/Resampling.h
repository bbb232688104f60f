// Samples at arbitrary, increasing times carried onto a uniform grid by a natural cubic
// spline through them (fourth-order accurate where the waveform is smooth, and it passes
// through every sample).
#ifndef HARMONODE_HOSTS_SPECTRUM_RESAMPLING_H
#define HARMONODE_HOSTS_SPECTRUM_RESAMPLING_H

#include <cstddef>
#include <memory>
#include <vector>

namespace spectrum {

// The natural cubic spline through (time[i], value[i]), i in [first, last]: solved once,
// sampled onto as many grids as wanted (the fit's estimate and its window).
class CubicSpline {
public:
    CubicSpline(const std::vector<double>& time, const std::vector<double>& value,
                std::size_t first, std::size_t last);

    // The spline at start + k*step for k = 0 .. count-1; points outside
    // [time[first], time[last]] take the end samples' values.
    std::vector<double> sampled(double start, double step, std::size_t count) const;
    // The same into points[0 .. count-1], each thread writing (and so first touching) its
    // own part.
    void sample_into(double* points, double start, double step, std::size_t count) const;

private:
    const double* t_;
    const double* y_;
    std::size_t n_;
    std::unique_ptr<double[]> second_;  // second derivatives at the samples
};

// CubicSpline(time, value, first, last).sampled(start, step, count).
std::vector<double> resample_uniform(const std::vector<double>& time,
                                     const std::vector<double>& value, std::size_t first,
                                     std::size_t last, double start, double step,
                                     std::size_t count);

}  // namespace spectrum

#endif

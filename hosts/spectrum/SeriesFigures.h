// Figures of a Fourier series that fit and from-table print: its total harmonic distortion
// and how far it lies from a set of samples.
#ifndef HARMONODE_HOSTS_SPECTRUM_SERIESFIGURES_H
#define HARMONODE_HOSTS_SPECTRUM_SERIESFIGURES_H

#include "hosts/mdxfiles/MdxWriter.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace spectrum {

// sqrt(sum of A_h^2 over the rows at h*f0, h >= 2) / A_1, with rows within a millionth of
// f0 of a multiple counting as that harmonic; none when there is no fundamental: no row at
// f0, or one within the rounding of the largest harmonic (a common fundamental of lines
// that has none of its own, as 500 Hz of 1 kHz and 1.5 kHz).
std::optional<double> total_harmonic_distortion(const std::vector<mdxfiles::SeriesRow>& rows,
                                                double f0);

// A row at f0 above the rounding of the largest harmonic of f0.
bool has_fundamental(const std::vector<mdxfiles::SeriesRow>& rows, double f0);

// e(time[i]) for i in [first, last]: the rows at whole multiples h of f0 summed by the
// harmonics' recurrence, any other row (a line between the harmonics) by its own sine.
std::vector<double> series_values(const std::vector<mdxfiles::SeriesRow>& rows, double f0,
                                  const std::vector<double>& time, std::size_t first,
                                  std::size_t last);

// The root mean square of value[i] - e(time[i]) for i in [first, last], e(t) = DC + sum A sin(2 pi
// f t + phi) as series_values sums it.
double residual_rms(const std::vector<mdxfiles::SeriesRow>& rows, double f0,
                    const std::vector<double>& time, const std::vector<double>& value,
                    std::size_t first, std::size_t last);

}  // namespace spectrum

#endif

// Why a waveform gives no fit: what is wrong, with the figures, in the analysis' own terms.
// The analysis knows no command line: the command that asked for the fit says which of its
// options the figures come from, and with what exit status it ends.
#ifndef HARMONODE_HOSTS_SPECTRUM_FITERROR_H
#define HARMONODE_HOSTS_SPECTRUM_FITERROR_H

#include <cstddef>
#include <stdexcept>
#include <string>

namespace spectrum {

enum class FitProblem {
    // The range asked for
    nothing_up_to_end,  // no sample at or before the range's end (time)
    too_few_samples,    // fewer than count samples in the range
    no_time_span,       // the samples' times span no range a fit can work in
    // f0 and the window
    no_periodic_signal,            // nothing in the samples to estimate f0 from
    no_fundamental_below_nyquist,  // the estimate ends at or above the Nyquist frequency
    f0_above_nyquist,              // f0 (frequency) not below nyquist
    under_one_period,              // the samples span periods (< 1) periods of f0
    under_one_period_of_estimate,  // the record spans periods (< 1) of the f0 (frequency)
                                   // that fits it best: too short to estimate f0 from
    more_periods_than_recorded,    // asked periods, held whole periods of f0
    // The rows
    more_harmonics_than_nyquist_allows,  // asked harmonics, held below the Nyquist frequency
    no_harmonic_below_nyquist,           // not even f0 (frequency) below it
    values_too_large,                    // the sums overflow
    harmonics_undetermined,  // the window's count samples do not determine the harmonics of
                             // f0 (frequency) by least squares
    fundamental_at_no_row,   // the fundamental asked for (frequency) is at no harmonic row
};

// The figures of a FitProblem; each problem's comment names the ones it sets.
struct FitFigures {
    double frequency = 0.0;  // Hz: f0, or the fundamental asked for
    double f0 = 0.0;         // Hz, where frequency is another one
    double nyquist = 0.0;    // Hz
    double time = 0.0;       // s
    double periods = 0.0;
    std::size_t count = 0;
    std::size_t asked = 0;
    std::size_t held = 0;
};

class FitError : public std::runtime_error {
public:
    FitError(FitProblem problem, const FitFigures& figures, const std::string& what)
        : std::runtime_error(what), problem_(problem), figures_(figures)
    {
    }
    FitProblem problem() const { return problem_; }
    const FitFigures& figures() const { return figures_; }

private:
    FitProblem problem_;
    FitFigures figures_;
};

}  // namespace spectrum

#endif

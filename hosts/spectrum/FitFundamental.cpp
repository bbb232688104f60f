#include "hosts/spectrum/FitFundamental.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/spectrum/FitError.h"

#include <algorithm>
#include <cmath>

using mdxfiles::SeriesRow;
using program_kit::brief_text;

namespace spectrum {

bool f0_contradicted(const FitResult& fit, double max_residual)
{
    return fit.record_f0 && std::fabs(fit.f0 - *fit.record_f0) > fit.record_f0_resolution &&
           fit.residual_rms > max_residual * fit.peak;
}

double row_amplitude_at(const std::vector<SeriesRow>& rows, double frequency)
{
    for (const SeriesRow& row : rows) {
        if (std::fabs(row.frequency - frequency) <= 1e-6 * frequency) return row.amplitude;
    }
    return 0.0;
}

double fundamental_frequency(const FitRequest& request, const FitResult& fit)
{
    if (!request.fundamental) return fit.f0;
    const double h = std::max(1.0, std::round(*request.fundamental / fit.f0));
    const double frequency = h * fit.f0;
    if (std::fabs(*request.fundamental - frequency) >= 0.01 * fit.f0 ||
        row_amplitude_at(fit.rows, frequency) == 0.0) {
        FitFigures figures;
        figures.frequency = *request.fundamental;
        figures.f0 = fit.f0;
        throw FitError(FitProblem::fundamental_at_no_row, figures,
                       "no row at a harmonic of f0 = " + brief_text(fit.f0, 12) + " Hz at " +
                           brief_text(*request.fundamental, 12) + " Hz");
    }
    return frequency;
}

}  // namespace spectrum

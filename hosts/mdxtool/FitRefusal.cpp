#include "hosts/mdxtool/FitRefusal.h"

#include "hosts/program_kit/NumberText.h"

#include <string>

using program_kit::brief_text;
using program_kit::HostError;
using program_kit::run_failure;
using program_kit::usage_error;
using spectrum::FitError;
using spectrum::FitFigures;
using spectrum::FitFinding;
using spectrum::FitProblem;
using spectrum::FitSetting;

namespace mdxtool {

HostError fit_refusal(const FitError& error)
{
    const FitFigures& figures = error.figures();
    switch (error.problem()) {
        case FitProblem::nothing_up_to_end:
            return run_failure("no samples up to --to " + brief_text(figures.time, 10));
        case FitProblem::too_few_samples:
            return run_failure("fewer than " + std::to_string(figures.count) +
                               " samples between --from and --to");
        case FitProblem::no_periodic_signal:
        case FitProblem::no_fundamental_below_nyquist:
        case FitProblem::under_one_period_of_estimate:
            return run_failure(std::string(error.what()) + " (give --f0)");
        case FitProblem::f0_above_nyquist:
            return usage_error(error.what());
        case FitProblem::more_periods_than_recorded:
            return usage_error("--periods " + std::to_string(figures.asked) +
                               ": the samples span " + std::to_string(figures.held) +
                               " whole periods of f0 = " + brief_text(figures.frequency, 10) +
                               " Hz");
        case FitProblem::more_harmonics_than_nyquist_allows:
            return usage_error("--harmonics " + std::to_string(figures.asked) + ": only " +
                               std::to_string(figures.held) +
                               " harmonics of f0 lie below the Nyquist frequency of the samples");
        case FitProblem::fundamental_at_no_row:
            return usage_error("--fundamental " + brief_text(figures.frequency, 12) +
                               " Hz: no row at a harmonic of f0 = " + brief_text(figures.f0, 12) +
                               " Hz there");
        case FitProblem::no_time_span:
        case FitProblem::under_one_period:
        case FitProblem::no_harmonic_below_nyquist:
        case FitProblem::values_too_large:
        case FitProblem::harmonics_undetermined:
            break;
    }
    return run_failure(error.what());
}

std::string fit_finding_text(const FitFinding& finding, const std::string& f0_name)
{
    std::string option;
    switch (finding.setting) {
        case FitSetting::none:
            return finding.text;
        case FitSetting::given_f0:
            option = f0_name;
            break;
        case FitSetting::f0_to_give:
            option = "--f0";
            break;
        case FitSetting::max_residual:
            option = "--max-residual";
            break;
        case FitSetting::harmonics:
            option = "--harmonics";
            break;
        case FitSetting::interharmonics:
            option = "--interharmonics";
            break;
        case FitSetting::fundamental:
            option = "--fundamental";
            break;
    }
    return finding.text.substr(0, finding.setting_begin) + option +
           finding.text.substr(finding.setting_end);
}

}  // namespace mdxtool

// fit's message and exit status for a waveform that gives no fit: the analysis' FitError
// told in the words of fit's options (--from, --to, --f0, --periods, --harmonics,
// --fundamental). A request the waveform can not meet is a usage error (2), a waveform
// that holds no fit the work's failure (1). And the fit's findings in the same words.
#ifndef HARMONODE_HOSTS_MDXTOOL_FITREFUSAL_H
#define HARMONODE_HOSTS_MDXTOOL_FITREFUSAL_H

#include "hosts/program_kit/HostError.h"
#include "hosts/spectrum/FitDiagnostics.h"
#include "hosts/spectrum/FitError.h"

#include <string>

namespace mdxtool {

program_kit::HostError fit_refusal(const spectrum::FitError& error);

// A finding's text with the setting it names (FitFinding::setting) as fit's option, the
// given f0 as f0_name ("--f0", or "the common f0" of the channels after the first).
std::string fit_finding_text(const spectrum::FitFinding& finding, const std::string& f0_name);

}  // namespace mdxtool

#endif

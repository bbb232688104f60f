// fit's message and exit status for a waveform that gives no fit: the analysis' FitError
// told in the words of fit's options (--from, --to, --f0, --periods, --harmonics,
// --fundamental). A request the waveform can not meet is a usage error (2), a waveform
// that holds no fit the work's failure (1).
#ifndef HARMONODE_HOSTS_MDXTOOL_FITREFUSAL_H
#define HARMONODE_HOSTS_MDXTOOL_FITREFUSAL_H

#include "hosts/common/HostError.h"
#include "hosts/mdxtool/FitError.h"

HostError fit_refusal(const FitError& error);

#endif

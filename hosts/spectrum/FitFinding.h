// One thing a fit says about itself or its record: a line for stderr with the figures, a
// warning or the reason the fit is refused, and the setting of the request it names.
#ifndef HARMONODE_HOSTS_SPECTRUM_FITFINDING_H
#define HARMONODE_HOSTS_SPECTRUM_FITFINDING_H

#include <cstddef>
#include <string>

namespace spectrum {

// The setting of the request a finding names, so that a caller can name it as its user
// gave it (an option, say).
enum class FitSetting {
    none,
    given_f0,
    f0_to_give,  // f0 as a setting to give (the given f0 is the one the fit took)
    max_residual,
    harmonics,
    interharmonics,
    fundamental
};

struct FitFinding {
    bool error = false;  // the fit is refused (no periodic signal), not only warned about
    std::string text;    // without the program's prefix
    // text[setting_begin, setting_end) names setting in the analysis' words ("the given
    // f0", "the residual limit").
    FitSetting setting = FitSetting::none;
    std::size_t setting_begin = 0, setting_end = 0;
};

// A warning whose text names one setting of the request: before, its name, a blank, after.
FitFinding naming(FitSetting setting, const std::string& before, const std::string& name,
                  const std::string& after);

}  // namespace spectrum

#endif

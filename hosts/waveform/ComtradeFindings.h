// What a COMTRADE record's reader tells of a record as recorders write it, beside its values:
// stored numbers outside the range the .cfg gives its channel, time stamps that disagree with
// the sample rates, and several sample rates that are one.
#ifndef HARMONODE_HOSTS_WAVEFORM_COMTRADEFINDINGS_H
#define HARMONODE_HOSTS_WAVEFORM_COMTRADEFINDINGS_H

#include "hosts/waveform/ComtradeConfig.h"
#include "hosts/waveform/ComtradeData.h"

#include <string>
#include <vector>

namespace waveform {

// "FAULT.cfg:3: IA: 2 stored numbers outside its range -32767 to 32767 (the first 99999,
// sample 17): kept as values" for each channel that has any.
void warn_outside_range(const ComtradeConfig& config, const ComtradeData& data,
                        const std::string& config_name, std::vector<std::string>& warnings);

// The sample rates' times against the time stamps (times timemult, from the first): where they
// differ by more than a step of the rate and 1 % of the time from the first sample (a clock's
// drift, stamps rounded to whole microseconds), a warning that names the largest difference and
// says that the times are the rates' (with sample rates the time stamps are not critical, by
// IEEE C37.111: a recorder may restart them, or count them in its own clock).
void warn_stamps_against_rates(const ComtradeConfig& config, const ComtradeData& data,
                               const std::vector<double>& rate_times, const std::string& data_name,
                               std::vector<std::string>& warnings);

// Every sample rate of the .cfg is the same: one rate, however many lines it takes.
bool rates_are_one(const ComtradeConfig& config);

}  // namespace waveform

#endif

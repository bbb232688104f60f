// The choice of channels a reader of recordings is asked for, with what the file's format
// needs to read them: a text table's decimal mark, a COMTRADE record's scale.
#ifndef HARMONODE_HOSTS_WAVEFORM_CHANNELCHOICE_H
#define HARMONODE_HOSTS_WAVEFORM_CHANNELCHOICE_H

#include "hosts/waveform/ComtradeConfig.h"

#include <string>
#include <vector>

namespace waveform {

// The channels to read: those named by columns (each as a column below), or with all every
// value column or channel; none of either the first value column.
struct ChannelChoice {
    std::vector<std::string> columns;
    bool all = false;
    bool decimal_comma = false;  // a text table's decimal mark is a comma (NumberTable.h)
    ComtradeScale scale = ComtradeScale::secondary;  // a COMTRADE record's values
};

}  // namespace waveform

#endif

// The commands' message and exit status for a recording that can not be read or does not
// hold what was asked of it: the readers' RecordError told in the words of the options
// that asked (--column, --primary, --decimal-comma). Either is an input that cannot be
// read (2).
#ifndef HARMONODE_HOSTS_MDXTOOL_RECORDREFUSAL_H
#define HARMONODE_HOSTS_MDXTOOL_RECORDREFUSAL_H

#include "hosts/program_kit/HostError.h"
#include "hosts/waveform/RecordError.h"

namespace mdxtool {

program_kit::HostError record_refusal(const waveform::RecordError& error);

// What read returns; a RecordError it throws as record_refusal words it.
template <class Read>
auto read_refusing(Read&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const waveform::RecordError& error) {
        throw record_refusal(error);
    }
}

}  // namespace mdxtool

#endif

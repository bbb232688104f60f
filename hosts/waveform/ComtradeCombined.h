// The 2013 single-file form of a COMTRADE record (.cff): the .cfg, .inf, .hdr and .dat as
// sections of one file, each after a line "--- file type: CFG ---" (INF, HDR, "DAT ASCII", or
// "DAT BINARY: N" for N bytes of binary data, whichever binary format the CFG names). The
// .inf and .hdr sections are read past.
#ifndef HARMONODE_HOSTS_WAVEFORM_COMTRADECOMBINED_H
#define HARMONODE_HOSTS_WAVEFORM_COMTRADECOMBINED_H

#include <string>
#include <string_view>

namespace waveform {

struct ComtradeSections {
    std::string_view config;
    std::string_view data;
};

// The CFG and DAT sections of bytes. Throws RecordError "file: ..." for a file
// without them, or a binary section that claims more bytes than the file holds.
ComtradeSections comtrade_sections(std::string_view bytes, const std::string& file_name);

}  // namespace waveform

#endif

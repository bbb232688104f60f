// Files the host is given to read, read whole before the run starts. What the host writes
// goes through the one writer, hosts/common/OutputFile.h.
#ifndef HARMONODE_HOSTS_SIM_HOSTFILES_H
#define HARMONODE_HOSTS_SIM_HOSTFILES_H

#include <cstdint>
#include <string>
#include <vector>

// The whole file; a usage error (HostError) when it cannot be read.
std::vector<std::uint8_t> read_whole_file(const std::string& path);

#endif

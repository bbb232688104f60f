// Reading an input file of harmonode-mdx whole into memory, refusing what cannot be one: a
// directory, a file that cannot be opened, and anything above kInputByteLimit (a waveform of
// tens of millions of samples fits; a disk image given by mistake does not fill the memory).
#ifndef HARMONODE_HOSTS_MDXTOOL_INPUTFILE_H
#define HARMONODE_HOSTS_MDXTOOL_INPUTFILE_H

#include <cstdint>
#include <string>

inline constexpr std::uint64_t kInputByteLimit = std::uint64_t{1} << 30;

// The file's bytes; throws ToolError (kToolUsage) "path: what is wrong" when it cannot be read.
std::string read_input_file(const std::string& path);

#endif

// An input file that a program reads whole before it works on it: a waveform, a table of
// harmonics, a netlist, an archive record. Only a regular file is read (a FIFO or a
// device may never end; a folder holds no contents), and only up to a bound that fits
// what the file is, said in the error.
//
// The bytes are copied into memory in blocks, never mapped: a file that another program
// truncates while it is read would end a mapping's reader with SIGBUS. A file whose size
// is not the size it had when it was opened, once read, is refused as one that changed.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_INPUTFILE_H
#define HARMONODE_HOSTS_PROGRAM_KIT_INPUTFILE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace program_kit {

// What an input is and the most bytes it may have: {"a waveform", 1 GiB}.
struct InputBound {
    const char* what;
    std::uint64_t byte_limit;
};

inline constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kGibibyte = std::uint64_t{1} << 30;

// Called after every block read with the bytes read so far (tests that change the file
// while it is read).
using AfterBlock = std::function<void(std::size_t bytes_read)>;

class InputFile {
public:
    // Throws HostError (kExitUsage) "path: what is wrong" when the file cannot be read
    // whole: it does not open, is no regular file, is larger than the bound or changed.
    InputFile(const std::string& path, const InputBound& bound, const AfterBlock& after_block = {});

    std::string_view bytes() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;  // not zeroed first: a waveform of a gigabyte is read once
    std::size_t size_ = 0;
};

// "64 MiB", "1 GiB", "1.5 GiB": a size as the errors about sizes say it.
std::string byte_size_text(std::uint64_t bytes);

}  // namespace program_kit

#endif

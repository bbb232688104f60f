// Reading an input file of harmonode-mdx whole, refusing what cannot be one: a directory,
// a file that cannot be opened, and anything above kInputByteLimit (a waveform of tens of
// millions of samples fits; a disk image given by mistake does not fill the memory).
//
// On POSIX systems a regular file is mapped rather than copied: a waveform CSV of tens of
// megabytes is then read from the page cache where it lies.
#ifndef HARMONODE_HOSTS_MDXTOOL_INPUTFILE_H
#define HARMONODE_HOSTS_MDXTOOL_INPUTFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint64_t kInputByteLimit = std::uint64_t{1} << 30;

class InputFile {
public:
    // Throws HostError (kExitUsage) "path: what is wrong" when the file cannot be read.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::string_view bytes() const
    {
        return mapped_ != nullptr ? std::string_view(mapped_, mapped_size_) : copy_;
    }

private:
    const char* mapped_ = nullptr;
    std::size_t mapped_size_ = 0;
    std::string copy_;  // files that are not mapped (pipes, empty files, Windows)
};

#endif

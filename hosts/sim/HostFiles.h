// Files the host is given: read whole, or opened for writing before the run starts so
// that a name that cannot be written is a usage error before anything is loaded.
#ifndef HARMONODE_HOSTS_SIM_HOSTFILES_H
#define HARMONODE_HOSTS_SIM_HOSTFILES_H

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The whole file; a usage error (HostError) when it cannot be read.
std::vector<std::uint8_t> read_whole_file(const std::string& path);

// Writes bytes as the whole file; a usage error when it cannot be written.
void write_whole_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A file opened for writing (binary: LF line ends on every platform), closed at the end.
class OutputFile {
public:
    explicit OutputFile(const std::optional<std::string>& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* get() const { return file_; }  // null when no path was given

private:
    std::FILE* file_ = nullptr;
};

#endif

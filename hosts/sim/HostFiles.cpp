/*
 * Reads a file into memory in chunks, with the handle closed on each way out, including the
 * throws.
 */
#include "hosts/sim/HostFiles.h"

#include "hosts/common/HostError.h"

#include <memory>

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

std::vector<std::uint8_t> read_whole_file(const std::string& path)
{
    const FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) throw usage_error(path + " can not be read");
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    std::size_t count = 0;
    // fread returns 0 both at the end of the file and on an error, so ferror has to tell them
    // apart afterwards. An empty file gives an empty vector.
    while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    if (std::ferror(file.get())) throw usage_error(path + " can not be read");
    return bytes;
}

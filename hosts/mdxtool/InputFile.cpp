#include "hosts/mdxtool/InputFile.h"

#include "hosts/mdxtool/ToolError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
std::string size_text(std::uint64_t bytes)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f GiB",
                  static_cast<double>(bytes) / static_cast<double>(std::uint64_t{1} << 30));
    return text;
}
}  // namespace

std::string read_input_file(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) throw tool_usage_error(path + ": is a directory, not a file");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw tool_usage_error(path + ": can not be read: " + std::strerror(errno));
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kInputByteLimit) {
        std::fclose(file);
        throw tool_usage_error(path + ": " + size_text(size) + ", more than the " +
                               size_text(kInputByteLimit) + " harmonode-mdx reads");
    }
    // Read straight into the string when the size is known (a waveform of tens of
    // megabytes is not copied through a buffer), in blocks otherwise (a pipe).
    std::string bytes;
    if (!error) {
        bytes.resize(static_cast<std::size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        // A file that grows while it is read (or has no size, as a pipe) meets the same limit.
        if (bytes.size() + got > kInputByteLimit) {
            std::fclose(file);
            throw tool_usage_error(path + ": more than the " + size_text(kInputByteLimit) +
                                   " harmonode-mdx reads");
        }
        bytes.append(block, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw tool_usage_error(path + ": can not be read (read error)");
    return bytes;
}

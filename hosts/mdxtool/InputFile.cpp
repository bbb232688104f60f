/*
 * Loads an input file either as a read-only memory mapping or as a copy in a string, and bytes()
 * shows whichever was made. The constructor refuses directories and oversized files, tries the
 * mapping where the platform has it, and falls back to reading a stream. The destructor releases
 * the mapping, so views from bytes() must not outlive the object.
 */
#include "hosts/mdxtool/InputFile.h"

#include "hosts/common/HostError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
std::string size_text(std::uint64_t bytes)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f GiB",
                  static_cast<double>(bytes) / static_cast<double>(std::uint64_t{1} << 30));
    return text;
}

// A size of 0 means that the total is not known, and the message leaves it out.
HostError too_large(const std::string& path, std::uint64_t size)
{
    return usage_error(path + ": " + (size > 0 ? size_text(size) + ", " : std::string()) +
                       "more than the " + size_text(kInputByteLimit) + " harmonode-mdx reads");
}

// Reads the whole stream in blocks (a pipe, or a file that can not be mapped).
std::string read_stream(std::FILE* file, const std::string& path)
{
    std::string bytes;
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        // Checked before the append, since a pipe tells no size beforehand; the string never grows
        // past the limit.
        if (bytes.size() + got > kInputByteLimit) throw too_large(path, 0);
        bytes.append(block, got);
    }
    // fread returns 0 at the end and on an error alike; only ferror tells a cut-off read from a
    // complete one.
    if (std::ferror(file) != 0) throw usage_error(path + ": can not be read (read error)");
    return bytes;
}
}  // namespace

InputFile::InputFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) throw usage_error(path + ": is a directory, not a file");
    // A pipe has no file size and sets the error, so its limit is left to read_stream.
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kInputByteLimit) throw too_large(path, size);
#ifndef _WIN32
    const int descriptor = open(path.c_str(), O_RDONLY);
    if (descriptor < 0) throw usage_error(path + ": can not be read: " + std::strerror(errno));
    struct stat status {};
    // A length of 0 can not be mapped, so an empty file goes to the stream. The size is taken
    // again from the open descriptor, the very file that is mapped.
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<std::uint64_t>(status.st_size) <= kInputByteLimit) {
        const std::size_t length = static_cast<std::size_t>(status.st_size);
        void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
        if (map != MAP_FAILED) {
            // The mapping stays valid after its descriptor is closed.
            close(descriptor);
            mapped_ = static_cast<const char*>(map);
            mapped_size_ = length;
            return;
        }
    }
    // From here the stream owns the descriptor, and fclose closes both.
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        close(descriptor);
        throw usage_error(path + ": can not be read: " + std::strerror(errno));
    }
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw usage_error(path + ": can not be read: " + std::strerror(errno));
#endif
    // A throwing constructor runs no destructor, so the stream is closed here before the error
    // goes on.
    try {
        copy_ = read_stream(file, path);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
}

InputFile::~InputFile()
{
#ifndef _WIN32
    if (mapped_ != nullptr) munmap(const_cast<char*>(mapped_), mapped_size_);
#endif
}

#include "hosts/common/InputFile.h"

#include "hosts/common/HostError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Large enough that a gigabyte takes a thousand reads, small enough that a file changing
// under the reader is noticed at the next block.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

#ifdef _WIN32
using FileStatus = struct _stat64;
int status_of(int descriptor, FileStatus& status)
{
    return ::_fstat64(descriptor, &status);
}
long long read_block(int descriptor, char* into, std::size_t count)
{
    return ::_read(descriptor, into, static_cast<unsigned>(count));
}
int close_file(int descriptor)
{
    return ::_close(descriptor);
}
bool is_regular(const FileStatus& status)
{
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}
bool is_folder(const FileStatus& status)
{
    return (status.st_mode & _S_IFMT) == _S_IFDIR;
}
#else
using FileStatus = struct stat;
int status_of(int descriptor, FileStatus& status)
{
    return ::fstat(descriptor, &status);
}
long long read_block(int descriptor, char* into, std::size_t count)
{
    for (;;) {
        const ssize_t got = ::read(descriptor, into, count);
        if (got >= 0 || errno != EINTR) return got;
    }
}
int close_file(int descriptor)
{
    return ::close(descriptor);
}
bool is_regular(const FileStatus& status)
{
    return S_ISREG(status.st_mode);
}
bool is_folder(const FileStatus& status)
{
    return S_ISDIR(status.st_mode);
}
#endif

// Opens without waiting: a FIFO with no writer opens at once and is refused by its kind.
int open_for_reading(const std::string& path)
{
#ifdef _WIN32
    return ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0) ::fcntl(descriptor, F_SETFL, 0);
    return descriptor;
#endif
}

struct Descriptor {
    int number;
    ~Descriptor() { close_file(number); }
};

}  // namespace

std::string byte_size_text(std::uint64_t bytes)
{
    struct Unit {
        std::uint64_t bytes;
        const char* name;
    };
    for (const Unit unit : {Unit{kGibibyte, "GiB"}, Unit{kMebibyte, "MiB"}, Unit{1024, "KiB"}}) {
        if (bytes < unit.bytes) continue;
        char text[64];
        const double count = static_cast<double>(bytes) / static_cast<double>(unit.bytes);
        std::snprintf(text, sizeof text, bytes % unit.bytes == 0 ? "%.0f %s" : "%.1f %s", count,
                      unit.name);
        return text;
    }
    return std::to_string(bytes) + " bytes";
}

InputFile::InputFile(const std::string& path, const InputBound& bound,
                     const AfterBlock& after_block)
{
    const auto refused = [&path](const std::string& why) { return usage_error(path + ": " + why); };
    const int opened = open_for_reading(path);
    if (opened < 0) {
        const int why = errno;
        // Windows opens no folder at all, and says only that access is denied.
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored))
            throw refused("is a directory, not a file");
        throw refused(std::string("can not be read: ") + std::strerror(why));
    }
    const Descriptor descriptor{opened};

    FileStatus status{};
    if (status_of(descriptor.number, status) != 0) {
        throw refused(std::string("can not be read: ") + std::strerror(errno));
    }
    if (is_folder(status)) throw refused("is a directory, not a file");
    if (!is_regular(status)) {
        throw refused(std::string("is not a regular file (a FIFO, a device or a socket); ") +
                      bound.what + " is read from a file");
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > bound.byte_limit) {
        throw refused(byte_size_text(size) + ", more than the " + byte_size_text(bound.byte_limit) +
                      " " + bound.what + " may have");
    }

    size_ = static_cast<std::size_t>(size);
    // One byte more than the size: a file that grew shows it by filling that byte.
    bytes_.reset(new char[size_ + 1]);
    std::size_t done = 0;
    for (;;) {
        const std::size_t wanted = std::min(kBlockBytes, size_ + 1 - done);
        const long long got = read_block(descriptor.number, bytes_.get() + done, wanted);
        if (got < 0) throw refused(std::string("can not be read: ") + std::strerror(errno));
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
        if (done > size_) throw refused("the file changed while it was read (it grew)");
        if (after_block) after_block(done);
    }
    if (done < size_) throw refused("the file changed while it was read (it ended early)");
}

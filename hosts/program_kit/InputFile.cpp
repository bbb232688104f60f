#include "hosts/program_kit/InputFile.h"

#include "hosts/program_kit/HostError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace program_kit {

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

#ifndef _WIN32
// From this size on a file is read by several threads, each its own part (a read into
// fresh memory pays a page fault for every 4 KiB it fills, which one thread alone takes
// longer for than the copy); callers that watch the blocks read get them one by one.
constexpr std::size_t kPartedBytes = std::size_t{8} << 20;
constexpr unsigned kMostReaders = 8;

// Reads [begin, end) of the file at its place in into; the bytes read, or -1 (errno set).
long long read_part(int descriptor, char* into, std::size_t begin, std::size_t end, int* error)
{
    std::size_t done = begin;
    while (done < end) {
        const std::size_t wanted = std::min(kBlockBytes, end - done);
        const ssize_t got = ::pread(descriptor, into + done, wanted, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = errno;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done - begin);
}

// The whole file read in parts, then one byte past its size: the bytes read (size + 1
// when the file grew), or -1 with errno set.
long long read_in_parts(int descriptor, char* into, std::size_t size)
{
    const unsigned cores =
        std::max(1u, std::min(kMostReaders, std::thread::hardware_concurrency()));
    const std::size_t part = (size / cores + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
    const std::size_t parts = (size + part - 1) / part;
    std::vector<long long> got(parts, 0);
    std::vector<int> errors(parts, 0);
    std::vector<std::thread> readers;
    for (std::size_t i = 1; i < parts; ++i) {
        const std::size_t begin = i * part, end = std::min(size, begin + part);
        try {
            readers.emplace_back([&, i, begin, end] {
                got[i] = read_part(descriptor, into, begin, end, &errors[i]);
            });
        } catch (const std::system_error&) {
            got[i] = read_part(descriptor, into, begin, end, &errors[i]);
        }
    }
    got[0] = read_part(descriptor, into, 0, std::min(size, part), &errors[0]);
    for (std::thread& reader : readers) reader.join();
    long long total = 0;
    for (std::size_t i = 0; i < parts; ++i) {
        if (got[i] < 0) {
            errno = errors[i];
            return -1;
        }
        total += got[i];
    }
    if (static_cast<std::size_t>(total) < size) return total;
    int error = 0;
    const long long more = read_part(descriptor, into, size, size + 1, &error);
    if (more < 0) {
        errno = error;
        return -1;
    }
    return total + more;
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
#ifndef _WIN32
    if (!after_block && size_ >= kPartedBytes) {
        const long long got = read_in_parts(descriptor.number, bytes_.get(), size_);
        if (got < 0) throw refused(std::string("can not be read: ") + std::strerror(errno));
        if (static_cast<std::size_t>(got) > size_)
            throw refused("the file changed while it was read (it grew)");
        if (static_cast<std::size_t>(got) < size_)
            throw refused("the file changed while it was read (it ended early)");
        return;
    }
#endif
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

}  // namespace program_kit

#include "hosts/program_kit/OutputFile.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InterruptCleanup.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <filesystem>
#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <vector>
#endif

namespace program_kit {

namespace {

// Temporary names tried before giving up: a clash of eight random letters is all but
// impossible, so many clashes mean someone fills the folder on purpose.
constexpr int kNameTries = 100;

#ifdef _WIN32
bool is_separator(char c)
{
    return c == '/' || c == '\\';
}
#else
bool is_separator(char c)
{
    return c == '/';
}
#endif

// The folder of path, as a name to put a file name behind: "" for a bare name.
std::string folder_prefix(const std::string& path)
{
    for (std::size_t at = path.size(); at > 0; --at) {
        if (is_separator(path[at - 1])) return path.substr(0, at);
    }
    return "";
}

#ifndef _WIN32
// A file size limit (ulimit -f) would end the program with SIGXFSZ; ignored, the write
// fails with EFBIG instead and the program reports it with the file's name.
void report_size_limits_as_errors()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

// The file that target names after every symbolic link on the way is followed; the same
// name when it is no link or does not exist. An empty text for a loop of links.
std::string followed_links(const std::string& target)
{
    std::string path = target;
    std::vector<char> link(4096);
    for (int depth = 0; depth < 40; ++depth) {
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return path;
        if (static_cast<std::size_t>(length) == link.size()) return "";
        const std::string named(link.data(), static_cast<std::size_t>(length));
        path = named.front() == '/' ? named : folder_prefix(path) + named;
    }
    return "";
}

// The special file (a FIFO, a device) that was looked at, opened without following a link
// and without waiting for a FIFO's reader, and checked to be what was looked at: a name
// swapped for a link or another file in between is refused, never written through. A
// FIFO nobody reads yet is then opened waiting, and checked the same way.
template <typename Refusal>
int opened_as_seen(const std::string& path, const struct stat& seen, const Refusal& cannot_create)
{
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
    int descriptor = ::open(path.c_str(), kFlags | O_NONBLOCK);
    if (descriptor < 0 && errno == ENXIO && S_ISFIFO(seen.st_mode))
        descriptor = ::open(path.c_str(), kFlags);
    if (descriptor < 0) {
        if (errno == ELOOP) throw cannot_create("it became a link while it was opened");
        throw cannot_create(std::strerror(errno));
    }
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino || (opened.st_mode & S_IFMT) != (seen.st_mode & S_IFMT)) {
        ::close(descriptor);
        throw cannot_create("it was replaced by another file while it was opened");
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int why = errno;
        ::close(descriptor);
        throw cannot_create(std::strerror(why));
    }
    return descriptor;
}
#endif

}  // namespace

#ifndef _WIN32
namespace {

#ifdef __GLIBC__
// The stream's writes go through here so that the first failure's errno is kept: the C
// library drops what it could not write, and a later flush would succeed and say nothing.
ssize_t write_down(void* cookie, const char* bytes, std::size_t size)
{
    auto* sink = static_cast<OutputFile::DescriptorSink*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(sink->descriptor, bytes + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (sink->error == 0) sink->error = written < 0 ? errno : ENOSPC;
            return static_cast<ssize_t>(done);
        }
        done += static_cast<std::size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

int close_down(void* cookie)
{
    auto* sink = static_cast<OutputFile::DescriptorSink*>(cookie);
    if (::close(sink->descriptor) == 0) return 0;
    if (sink->error == 0) sink->error = errno;
    return -1;
}
#endif

}  // namespace

std::FILE* OutputFile::stream_on(int descriptor)
{
    sink_.descriptor = descriptor;
#ifdef __GLIBC__
    std::FILE* file = ::fopencookie(&sink_, "wb", {nullptr, write_down, nullptr, close_down});
#else
    std::FILE* file = ::fdopen(descriptor, "wb");
#endif
    if (file == nullptr) {
        const int why = errno;
        ::close(descriptor);
        errno = why;
    }
    return file;
}
#endif

std::string random_temporary_name()
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = ".hx";
    for (int i = 0; i < 8; ++i) name += kLetters[pick(source)];
    return name;
}

OutputFile::OutputFile(const std::string& target) : OutputFile(target, random_temporary_name) {}

OutputFile::OutputFile(const std::string& target, TemporaryNames names)
    : target_(target), real_path_(target), names_(std::move(names))
{
    const auto cannot_create = [this](const std::string& why) {
        return usage_error(target_ + ": can not be written: " + why);
    };
    if (target == "-") {
        file_ = stdout;
        standard_ = true;
        return;
    }
#ifdef _WIN32
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    if (std::filesystem::is_directory(status)) throw cannot_create("it is a folder");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        file_ = std::fopen(target.c_str(), "wb");
        if (file_ == nullptr) throw cannot_create(std::strerror(errno));
        return;
    }
    whole_ = true;
    const std::string folder = folder_prefix(target);
    for (int tries = 0; tries < kNameTries; ++tries) {
        temporary_ = folder + names_();
        const int descriptor =
            ::_open(temporary_.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            remove_on_interrupt(temporary_);
            file_ = ::_fdopen(descriptor, "wb");
            if (file_ == nullptr) {
                const int why = errno;
                ::_close(descriptor);
                discard();
                throw cannot_create(std::strerror(why));
            }
            return;
        }
        if (errno != EEXIST) {
            const int why = errno;
            temporary_.clear();
            throw cannot_create(std::strerror(why));
        }
    }
    temporary_.clear();
    throw cannot_create("no temporary name beside it is free");
#else
    report_size_limits_as_errors();
    real_path_ = followed_links(target);
    if (real_path_.empty()) throw cannot_create(std::strerror(ELOOP));
    struct stat existing {};
    if (::lstat(real_path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) throw cannot_create(std::strerror(EISDIR));
        // A FIFO or a device takes the contents as they come.
        file_ = stream_on(opened_as_seen(real_path_, existing, cannot_create));
        if (file_ == nullptr) throw cannot_create(std::strerror(errno));
        return;
    }
    whole_ = true;
    const std::string folder = folder_prefix(real_path_);
    int descriptor = -1;
#ifdef O_TMPFILE
    // Linked into the folder at commit through /proc, so only where /proc is there.
    if (::access("/proc/self/fd", X_OK) == 0) {
        descriptor =
            ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            unnamed_ = true;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            throw cannot_create(std::strerror(errno));
        }
    }
#endif
    for (int tries = 0; descriptor < 0 && tries < kNameTries; ++tries) {
        temporary_ = folder + names_();
        descriptor =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            const int why = errno;
            temporary_.clear();
            throw cannot_create(std::strerror(why));
        }
    }
    if (descriptor < 0) {
        temporary_.clear();
        throw cannot_create("no temporary name beside it is free");
    }
    if (!temporary_.empty()) remove_on_interrupt(temporary_);
    file_ = stream_on(descriptor);
    if (file_ == nullptr) {
        const int why = errno;
        discard();
        throw cannot_create(std::strerror(why));
    }
#endif
}

OutputFile::~OutputFile()
{
    if (!finished_) discard();
}

void OutputFile::fail(const std::string& why) const
{
    throw run_failure(target_ + ": can not be written: " + why);
}

void OutputFile::discard()
{
    finished_ = true;
    if (file_ != nullptr && !standard_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        keep_on_interrupt(temporary_);
    }
    temporary_.clear();
}

void OutputFile::write(std::string_view bytes)
{
    if (file_ == nullptr) fail("it is closed");
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        fail(std::strerror(errno));
    }
}

void OutputFile::commit()
{
    if (finished_) return;
    try {
        finish_writing();
        put_in_place();
    } catch (...) {
        // What failed is reported once; the target stays as it was.
        discard();
        throw;
    }
}

void OutputFile::finish_writing()
{
    if (finished_ || file_ == nullptr) return;
    // A write that failed earlier (the stream keeps its error) is reported by its own
    // errno when the flush fails again, which it does on a full disk or a size limit.
    const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    if (sink_.error != 0) fail(std::strerror(sink_.error));
    if (!flushed) fail(errno != 0 ? std::strerror(errno) : "not all of it was written");
    if (standard_) {
        finished_ = true;
        return;
    }
#ifdef _WIN32
    if (whole_ && ::_commit(::_fileno(file_)) != 0) fail(std::strerror(errno));
#else
    if (whole_ && ::fsync(sink_.descriptor) != 0) fail(std::strerror(errno));
#endif
#if !defined(_WIN32) && defined(O_TMPFILE)
    if (unnamed_) {
        // The file gets its name only now, one that nothing else holds (linkat never
        // replaces nor follows what is there).
        const std::string descriptor = "/proc/self/fd/" + std::to_string(sink_.descriptor);
        const std::string folder = folder_prefix(real_path_);
        for (int tries = 0; temporary_.empty() && tries < kNameTries; ++tries) {
            const std::string name = folder + names_();
            if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                temporary_ = name;
                remove_on_interrupt(temporary_);
            } else if (errno != EEXIST) {
                fail(std::strerror(errno));
            }
        }
        if (temporary_.empty()) fail("no temporary name beside it is free");
    }
#endif
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (sink_.error != 0) fail(std::strerror(sink_.error));
    if (closed != 0) fail(std::strerror(errno));
    if (!whole_) finished_ = true;
}

void OutputFile::put_in_place()
{
    if (finished_) return;
#ifdef _WIN32
    if (::MoveFileExA(temporary_.c_str(), real_path_.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        fail(std::system_category().message(static_cast<int>(::GetLastError())));
    }
#else
    if (::rename(temporary_.c_str(), real_path_.c_str()) != 0) fail(std::strerror(errno));
#endif
    keep_on_interrupt(temporary_);
    temporary_.clear();
    finished_ = true;
}

}  // namespace program_kit

/*
 * Plays the second program in file sharing tests, with share modes on Windows and non-blocking
 * flock on POSIX, so a conflict shows as a failure instead of a wait.
 */
#include "tests/support/OtherProgram.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#ifdef _WIN32
WriterHold::WriterHold(const std::string& path)
{
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open returns INVALID_HANDLE_VALUE, which is not null, so it is left out to keep
    // null meaning not held.
    if (handle != INVALID_HANDLE_VALUE) handle_ = handle;
}

WriterHold::~WriterHold()
{
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

bool WriterHold::held() const
{
    return handle_ != nullptr;
}

bool reader_can_open(const std::string& path)
{
    // Sharing only reads makes this open fail while a handle with write access exists.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}
#else
WriterHold::WriterHold(const std::string& path)
{
    // flock belongs to the open file description, so this fresh open conflicts with a lock taken
    // elsewhere in the same process.
    const int descriptor = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) return;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return;
    }
    descriptor_ = descriptor;
}

WriterHold::~WriterHold()
{
    if (descriptor_ >= 0) close(descriptor_);
}

bool WriterHold::held() const
{
    return descriptor_ >= 0;
}

bool reader_can_open(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool locked = flock(descriptor, LOCK_SH | LOCK_NB) == 0;
    // Closing also drops the shared lock just taken.
    close(descriptor);
    return locked;
}
#endif

bool writer_can_take(const std::string& path)
{
    const WriterHold writer(path);
    return writer.held();
}

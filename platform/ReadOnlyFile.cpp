/*
 * Opens a regular file for shared reading and serves its bytes through one heap buffer. Open
 * stores the handle and resets the buffer state; derived classes then call FillBuffer and consume
 * the bytes between m_pNext and m_pEnd, which together with m_nBufferOffset also give the
 * position. Reads name their offset explicitly, so the system's own file pointer plays no part.
 * Close and Abort share ReleaseHandle and differ in whether a failure is raised.
 */
#include "platform/ReadOnlyFile.h"

#include "platform/Exceptions.h"
#include "platform/FileFault.h"

#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace {

// Large enough that a file is read in few system calls, small enough to cost nothing.
constexpr std::size_t kBufferSize = 128 * 1024;

#ifdef _WIN32
// Reads up to nBytes at nOffset; the number delivered (0 at end of file), or -1.
long long ReadAt(void* hFile, char* pBuffer, std::size_t nBytes, std::uint64_t nOffset)
{
    OVERLAPPED position{};
    // The 64-bit offset travels in two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    position.Offset = static_cast<DWORD>(nOffset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(nOffset >> 32);
    DWORD nRead = 0;
    if (!ReadFile(static_cast<HANDLE>(hFile), pBuffer, static_cast<DWORD>(nBytes), &nRead,
                  &position)) {
        // With an explicit offset, a read that starts at the end of the file fails with
        // ERROR_HANDLE_EOF rather than delivering 0 bytes, so that error is mapped to 0.
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return static_cast<long long>(nRead);
}
#else
long long ReadAt(int nDescriptor, char* pBuffer, std::size_t nBytes, std::uint64_t nOffset)
{
    for (;;) {
        const ssize_t nRead = pread(nDescriptor, pBuffer, nBytes, static_cast<off_t>(nOffset));
        if (nRead >= 0) return static_cast<long long>(nRead);
        // A signal that arrives before any byte was read is no failure: the same read is issued
        // again.
        if (errno != EINTR) return -1;
    }
}
#endif

}  // namespace

CReadOnlyFile::~CReadOnlyFile()
{
    // Not Close, which can throw: an exception leaving a destructor would end the process.
    Abort();
}

bool CReadOnlyFile::IsOpen() const noexcept
{
#ifdef _WIN32
    return m_hFile != nullptr;
#else
    return m_nDescriptor >= 0;
#endif
}

bool CReadOnlyFile::FailOpen(eOpenFailure eFailure, int nError) noexcept
{
    m_eOpenFailure = eFailure;
    m_nOpenError = nError;
    return false;
}

bool CReadOnlyFile::Open(const char* szFileName) noexcept
{
    // On an object that is already open this only records the failure; the open file and its
    // buffer stay as they are.
    if (IsOpen() || szFileName == nullptr) return FailOpen(OPEN_FAILURE_SYSTEM, 0);
    if (IsFileFaultInjected(FILE_OPERATION_OPEN, szFileName, 0)) {
        return FailOpen(OPEN_FAILURE_REFUSED, 0);
    }
    // Open is noexcept, so an allocation failure that escaped the copy would terminate the
    // process.
    try {
        m_strFileName = szFileName;
    } catch (const std::bad_alloc&) {
        return FailOpen(OPEN_FAILURE_SYSTEM, 0);
    }
#ifdef _WIN32
    HANDLE hFile = CreateFileA(szFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        // Saved before GetFileAttributesA, which may replace the thread's last error.
        const DWORD nError = GetLastError();
        const DWORD nAttributes = GetFileAttributesA(szFileName);
        const int nCode = static_cast<int>(nError);
        // CreateFileA refuses a directory with an access error; checking the attributes first
        // keeps it from being reported as OPEN_FAILURE_DENIED.
        if (nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return FailOpen(OPEN_FAILURE_DIRECTORY, nCode);
        }
        switch (nError) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
                return FailOpen(OPEN_FAILURE_MISSING, nCode);
            case ERROR_ACCESS_DENIED:
                return FailOpen(OPEN_FAILURE_DENIED, nCode);
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
                return FailOpen(OPEN_FAILURE_LOCKED, nCode);
            default:
                return FailOpen(OPEN_FAILURE_SYSTEM, nCode);
        }
    }
    if (GetFileType(hFile) != FILE_TYPE_DISK) {
        CloseHandle(hFile);
        return FailOpen(OPEN_FAILURE_NOT_REGULAR, 0);
    }
    m_hFile = hFile;
#else
    // Not blocking: opening a pipe must not wait for its writer.
    const int nDescriptor = open(szFileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (nDescriptor < 0) {
        const int nError = errno;
        switch (nError) {
            case ENOENT:
                return FailOpen(OPEN_FAILURE_MISSING, nError);
            case EACCES:
            case EPERM:
                return FailOpen(OPEN_FAILURE_DENIED, nError);
            case EISDIR:
                return FailOpen(OPEN_FAILURE_DIRECTORY, nError);
            default:
                return FailOpen(OPEN_FAILURE_SYSTEM, nError);
        }
    }
    // Zeroed so that S_ISDIR is false when fstat fails; that case then ends as
    // OPEN_FAILURE_NOT_REGULAR.
    struct stat status {};
    if (fstat(nDescriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool bDirectory = S_ISDIR(status.st_mode);
        close(nDescriptor);
        return FailOpen(bDirectory ? OPEN_FAILURE_DIRECTORY : OPEN_FAILURE_NOT_REGULAR, 0);
    }
    // Another program's exclusive lock means it is writing the file: refuse, never wait.
    // A file system without flock support leaves the file readable without a lock.
    if (flock(nDescriptor, LOCK_SH | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
        close(nDescriptor);
        return FailOpen(OPEN_FAILURE_LOCKED, 0);
    }
    m_nDescriptor = nDescriptor;
#endif
    m_nBufferOffset = 0;
    // Equal pointers mean that nothing is buffered, so the first FillBuffer reads from offset 0.
    m_pNext = m_pEnd = m_pBuffer.get();
    m_bReadFaultDeferred = false;
    m_eOpenFailure = OPEN_FAILURE_NONE;
    m_nOpenError = 0;
    return true;
}

std::uint64_t CReadOnlyFile::GetPosition() const noexcept
{
    // With m_nBufferOffset 131072 and 10 buffered bytes consumed, the position is 131082.
    return m_nBufferOffset + static_cast<std::uint64_t>(m_pNext - m_pBuffer.get());
}

void CReadOnlyFile::Seek(std::uint64_t nOffset) noexcept
{
    m_nBufferOffset = nOffset;
    // Buffered bytes are dropped even if nOffset lies among them. With m_pEnd back at the start,
    // FillBuffer adds 0 and reads exactly at nOffset.
    m_pNext = m_pEnd = m_pBuffer.get();
}

bool CReadOnlyFile::FillBuffer()
{
    // Refills only once everything is consumed, since a refill overwrites the buffer from its
    // start.
    if (m_pNext != m_pEnd) return true;
    if (!IsOpen()) throw CFileException(CFileException::generic);
    if (!m_pBuffer) {
        m_pBuffer.reset(new (std::nothrow) char[kBufferSize]);
        if (!m_pBuffer) throw CMemoryException();
        m_pNext = m_pEnd = m_pBuffer.get();
    }
    // Steps over the block just consumed: after a full first buffer, 0 + 131072. At end of file
    // m_pEnd is the buffer's start, so repeated calls stay at the same offset.
    m_nBufferOffset += static_cast<std::uint64_t>(m_pEnd - m_pBuffer.get());
#ifdef _WIN32
    const long long nRead = ReadAt(m_hFile, m_pBuffer.get(), kBufferSize, m_nBufferOffset);
#else
    const long long nRead = ReadAt(m_nDescriptor, m_pBuffer.get(), kBufferSize, m_nBufferOffset);
#endif
    if (nRead < 0) throw CFileException(CFileException::readError);
    m_pNext = m_pBuffer.get();
    m_pEnd = m_pNext + nRead;
    return nRead != 0;
}

void CReadOnlyFile::RaiseReadFaultAt(std::uint64_t nPosition) const
{
    if (IsReadFaultAt(nPosition)) throw CFileException(CFileException::readError);
}

bool CReadOnlyFile::IsReadFaultAt(std::uint64_t nPosition) const noexcept
{
    return IsFileFaultInjected(FILE_OPERATION_READ, m_strFileName.c_str(), nPosition);
}

void CReadOnlyFile::DeferReadFault() noexcept
{
    m_bReadFaultDeferred = true;
}

void CReadOnlyFile::RaiseDeferredReadFault()
{
    if (!m_bReadFaultDeferred) return;
    // Cleared before the throw, so that one deferred fault is raised once and Close does not
    // repeat it.
    m_bReadFaultDeferred = false;
    throw CFileException(CFileException::readError);
}

bool CReadOnlyFile::ReleaseHandle() noexcept
{
    bool bClosed = true;
#ifdef _WIN32
    if (m_hFile != nullptr) bClosed = CloseHandle(static_cast<HANDLE>(m_hFile)) != 0;
    m_hFile = nullptr;
#else
    // The descriptor is gone after close whatever it returns; the lock goes with it.
    if (m_nDescriptor >= 0) bClosed = close(m_nDescriptor) == 0;
    m_nDescriptor = -1;
#endif
    m_pBuffer.reset();
    // The buffer is gone, so both pointers are cleared with it; views into it end here too.
    m_pNext = m_pEnd = nullptr;
    return bClosed;
}

void CReadOnlyFile::Close()
{
    if (!IsOpen()) return;
    // Asked before the release, because GetPosition needs the buffer pointers that ReleaseHandle
    // clears.
    const bool bFault =
        IsFileFaultInjected(FILE_OPERATION_CLOSE, m_strFileName.c_str(), GetPosition());
    const bool bClosed = ReleaseHandle();
    const bool bReadFault = m_bReadFaultDeferred;
    m_bReadFaultDeferred = false;
    // Thrown only after the handle is released. A deferred read fault takes precedence over a
    // close error.
    if (bReadFault) throw CFileException(CFileException::readError);
    if (bFault || !bClosed) throw CFileException(CFileException::closeError);
}

void CReadOnlyFile::Abort() noexcept
{
    ReleaseHandle();
}

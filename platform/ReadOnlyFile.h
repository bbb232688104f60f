// CReadOnlyFile: a file opened for reading with writing by others denied, read through a
// large buffer. The base of CTextFile and CBinaryFile.
//
// Opening only reports success or failure. Once the file is open, a failing read or close
// raises CFileException, and memory that cannot be had raises CMemoryException; the file
// is released in every case (a failed close included), at the latest by the destructor.
//
// Writing by others denied: on Windows the file is opened with the share mode "read" only,
// so no program can open it for writing while it is open, and a file that another program
// holds open for writing cannot be opened. On POSIX a shared flock lock is taken without
// waiting and held while the file is open: a cooperating writer that asks for an
// exclusive flock is refused, and a file whose exclusive lock another program holds cannot
// be opened. Only regular files open (never a directory, a pipe or a device).
//
// Positions are byte offsets from the start of the file: files are always read as raw
// bytes, on every platform.
#ifndef HARMONODE_PLATFORM_READONLYFILE_H
#define HARMONODE_PLATFORM_READONLYFILE_H

#include "platform/FileFault.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Why a file could not be opened. The library only needs to know that it could not; a
// program that checks files for it says why.
enum eOpenFailure : std::int32_t {
    OPEN_FAILURE_NONE = 0,     // the file is open
    OPEN_FAILURE_MISSING,      // no such file
    OPEN_FAILURE_DENIED,       // permission denied
    OPEN_FAILURE_DIRECTORY,    // the name is a directory
    OPEN_FAILURE_NOT_REGULAR,  // a pipe, a device or a socket
    OPEN_FAILURE_LOCKED,       // another program holds it for writing
    OPEN_FAILURE_REFUSED,      // the fault seam refused the opening
    OPEN_FAILURE_SYSTEM,       // any other error of the system (GetOpenError)
};

class CReadOnlyFile {
public:
    CReadOnlyFile() noexcept = default;
    ~CReadOnlyFile();
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    // Opens szFileName; false when it cannot be opened (missing, locked, not a regular
    // file, refused). Never waits for another program.
    bool Open(const char* szFileName) noexcept;
    bool IsOpen() const noexcept;
    // Why the latest Open failed (OPEN_FAILURE_NONE after a successful one), and the
    // system's error number behind it (errno, or GetLastError on Windows; 0 when none).
    eOpenFailure GetOpenFailure() const noexcept { return m_eOpenFailure; }
    int GetOpenError() const noexcept { return m_nOpenError; }

    // The byte offset from the start of the file of the next byte a read would deliver.
    std::uint64_t GetPosition() const noexcept;
    // The next read starts at nOffset (past the end: reads deliver nothing).
    void Seek(std::uint64_t nOffset) noexcept;

    // Releases the file. Raises CFileException when the close fails; released anyway.
    void Close();
    // Releases the file, ignoring any failure (after an error has been reported).
    void Abort() noexcept;

protected:
    // Makes sure unread bytes are buffered; false at end of file. Raises on a failed read.
    bool FillBuffer();
    // Raises CFileException when the fault seam asks this read to fail.
    void CheckReadFault() const
    {
        if (IsFileFaultHookInstalled()) RaiseReadFaultAt(GetPosition());
    }
    // Raises CFileException when the fault seam asks a read at byte nPosition to fail.
    void RaiseReadFaultAt(std::uint64_t nPosition) const;
    // True when the fault seam asks a read at byte nPosition to fail.
    bool IsReadFaultAt(std::uint64_t nPosition) const noexcept;
    // A read failure that the seam asked for and that is raised by the next read (or the
    // close) instead of at once, so that the bytes before it could be delivered first.
    void DeferReadFault() noexcept;
    // Raises CFileException when a deferred read failure is waiting.
    void RaiseDeferredReadFault();

    const char* m_pNext = nullptr;  // next unread buffered byte
    const char* m_pEnd = nullptr;   // end of the buffered bytes

private:
    bool ReleaseHandle() noexcept;
    bool FailOpen(eOpenFailure eFailure, int nError) noexcept;

#ifdef _WIN32
    void* m_hFile = nullptr;
#else
    int m_nDescriptor = -1;
#endif
    std::string m_strFileName;
    std::unique_ptr<char[]> m_pBuffer;
    std::uint64_t m_nBufferOffset = 0;  // file offset of m_pBuffer[0]
    bool m_bReadFaultDeferred = false;
    eOpenFailure m_eOpenFailure = OPEN_FAILURE_NONE;
    int m_nOpenError = 0;
};

#endif

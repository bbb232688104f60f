// Exceptions of the class library: out of memory, file access and archive errors.
//
// Library and hosts share these definitions (everything is inline), so a host that loaded
// the library at run time catches them by type. They are thrown by value and caught by
// reference.
#ifndef HARMONODE_PLATFORM_EXCEPTIONS_H
#define HARMONODE_PLATFORM_EXCEPTIONS_H

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "class library error"; }
};

// Memory for an object or an array could not be had.
class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

// A file operation failed while the file was open (a read, a position, a close).
class CFileException : public CException {
public:
    enum Cause { generic = 1, endOfFile = 2, readError = 3, closeError = 4 };
    explicit CFileException(Cause eCause = generic) noexcept : m_cause(eCause) {}
    const char* what() const noexcept override { return "file access error"; }
    Cause m_cause;
};

// An archive could not be read or written.
class CArchiveException : public CException {
public:
    enum Cause { generic = 1, endOfFile = 2, writeError = 3 };
    explicit CArchiveException(Cause eCause = generic) noexcept : m_cause(eCause) {}
    const char* what() const noexcept override
    {
        switch (m_cause) {
            case endOfFile:
                return "archive ends before the record is complete";
            case writeError:
                return "archive refused to be written";
            default:
                return "archive error";
        }
    }
    Cause m_cause;
};

#endif

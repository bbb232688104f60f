// CArchive: the class library's archive, storing to or loading from a byte stream.
//
// The host creates the archive over a stream of its own (a memory buffer, a file) and
// hands it to the save and restore callback. Values travel least significant byte first,
// bit for bit (NaN payloads included), whatever the machine's byte order. A read past the
// end of the stream raises CArchiveException(endOfFile); a stream that takes fewer bytes
// than offered raises CArchiveException(writeError).
//
// Everything here is inline: library and hosts compile the same code.
#ifndef HARMONODE_PLATFORM_ARCHIVE_H
#define HARMONODE_PLATFORM_ARCHIVE_H

#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// The byte stream behind an archive.
class CArchiveStream {
public:
    virtual ~CArchiveStream() = default;
    // Appends up to nBytes; returns how many were taken.
    virtual std::size_t Write(const void* pData, std::size_t nBytes) = 0;
    // Takes up to nBytes from the current position; returns how many were read.
    virtual std::size_t Read(void* pData, std::size_t nBytes) = 0;
};

// A stream over a growable memory buffer: writes append, reads consume from the start.
class CMemoryArchiveStream : public CArchiveStream {
public:
    CMemoryArchiveStream() = default;
    explicit CMemoryArchiveStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::size_t Write(const void* pData, std::size_t nBytes) override
    {
        const auto* p = static_cast<const std::uint8_t*>(pData);
        m_bytes.insert(m_bytes.end(), p, p + nBytes);
        return nBytes;
    }
    std::size_t Read(void* pData, std::size_t nBytes) override
    {
        const std::size_t nLeft = m_bytes.size() - m_nPosition;
        const std::size_t nTaken = nBytes < nLeft ? nBytes : nLeft;
        if (nTaken != 0) std::memcpy(pData, m_bytes.data() + m_nPosition, nTaken);
        m_nPosition += nTaken;
        return nTaken;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::size_t Position() const { return m_nPosition; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_nPosition = 0;
};

// A stream over a C file the host opened (for writing when storing, for reading when
// loading). The host keeps ownership of the file.
class CStdioArchiveStream : public CArchiveStream {
public:
    explicit CStdioArchiveStream(std::FILE* pFile) : m_pFile(pFile) {}
    std::size_t Write(const void* pData, std::size_t nBytes) override
    {
        return std::fwrite(pData, 1, nBytes, m_pFile);
    }
    std::size_t Read(void* pData, std::size_t nBytes) override
    {
        return std::fread(pData, 1, nBytes, m_pFile);
    }

private:
    std::FILE* m_pFile;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CArchiveStream& stream, Mode eMode) : m_stream(stream), m_eMode(eMode) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_eMode == load; }
    bool IsStoring() const { return m_eMode == store; }

    CArchive& operator<<(std::uint32_t nValue) { return WriteBits(nValue, 4); }
    CArchive& operator<<(std::int32_t nValue)
    {
        return WriteBits(static_cast<std::uint32_t>(nValue), 4);
    }
    CArchive& operator<<(double dValue)
    {
        std::uint64_t nBits;
        std::memcpy(&nBits, &dValue, sizeof nBits);
        return WriteBits(nBits, 8);
    }

    CArchive& operator>>(std::uint32_t& nValue)
    {
        nValue = static_cast<std::uint32_t>(ReadBits(4));
        return *this;
    }
    CArchive& operator>>(std::int32_t& nValue)
    {
        nValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadBits(4)));
        return *this;
    }
    CArchive& operator>>(double& dValue)
    {
        const std::uint64_t nBits = ReadBits(8);
        std::memcpy(&dValue, &nBits, sizeof dValue);
        return *this;
    }

private:
    CArchive& WriteBits(std::uint64_t nBits, std::size_t nBytes)
    {
        std::uint8_t bytes[8];
        for (std::size_t i = 0; i < nBytes; ++i)
            bytes[i] = static_cast<std::uint8_t>(nBits >> (8 * i));
        if (m_stream.Write(bytes, nBytes) != nBytes)
            throw CArchiveException(CArchiveException::writeError);
        return *this;
    }
    std::uint64_t ReadBits(std::size_t nBytes)
    {
        std::uint8_t bytes[8];
        if (m_stream.Read(bytes, nBytes) != nBytes)
            throw CArchiveException(CArchiveException::endOfFile);
        std::uint64_t nBits = 0;
        for (std::size_t i = 0; i < nBytes; ++i)
            nBits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        return nBits;
    }

    CArchiveStream& m_stream;
    Mode m_eMode;
};

#endif

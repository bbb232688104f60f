/*
 * Cuts the bytes buffered by the base class into lines. ReadLine hands out a view when the line
 * feed is already buffered and otherwise falls back on GatherLine, which ReadString uses directly.
 * Both first check for an injected fault at the line's first byte.
 */
#include "platform/TextFile.h"

#include "platform/Exceptions.h"

#include <cstring>
#include <new>

namespace {

std::size_t WithoutReturn(const char* pLine, std::size_t nLength)
{
    return nLength != 0 && pLine[nLength - 1] == '\r' ? nLength - 1 : nLength;
}

}  // namespace

bool CTextFile::ReadString(std::string& strLine)
{
    CheckReadFault();
    return GatherLine(strLine);
}

bool CTextFile::ReadLine(std::string_view* pLine, std::string& strStorage)
{
    CheckReadFault();
    if (FillBuffer()) {
        const std::size_t nBuffered = static_cast<std::size_t>(m_pEnd - m_pNext);
        const auto* pLineFeed = static_cast<const char*>(std::memchr(m_pNext, '\n', nBuffered));
        if (pLineFeed != nullptr) {
            const std::size_t nLength = static_cast<std::size_t>(pLineFeed - m_pNext);
            *pLine = std::string_view(m_pNext, WithoutReturn(m_pNext, nLength));
            m_pNext = pLineFeed + 1;
            return true;
        }
    }
    // m_pNext has not moved, so a line that crosses the buffer's end is gathered from its first
    // byte.
    if (!GatherLine(strStorage)) return false;
    *pLine = strStorage;
    return true;
}

bool CTextFile::GatherLine(std::string& strLine)
{
    strLine.clear();
    try {
        bool bAny = false;
        while (FillBuffer()) {
            bAny = true;
            const std::size_t nBuffered = static_cast<std::size_t>(m_pEnd - m_pNext);
            const auto* pLineFeed = static_cast<const char*>(std::memchr(m_pNext, '\n', nBuffered));
            if (pLineFeed == nullptr) {
                strLine.append(m_pNext, nBuffered);
                m_pNext = m_pEnd;
                continue;
            }
            strLine.append(m_pNext, static_cast<std::size_t>(pLineFeed - m_pNext));
            m_pNext = pLineFeed + 1;
            // Trimmed after joining, since the carriage return may end one buffer and the line
            // feed start the next.
            strLine.resize(WithoutReturn(strLine.data(), strLine.size()));
            return true;
        }
        // True for a last line without a line feed, whose trailing carriage return is kept.
        return bAny;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

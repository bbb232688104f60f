#include "platform/TextFile.h"

#include "platform/Exceptions.h"

#include <cstring>
#include <new>

bool CTextFile::ReadString(std::string& strLine)
{
    CheckReadFault();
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
            if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
            return true;
        }
        return bAny;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

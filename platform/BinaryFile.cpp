#include "platform/BinaryFile.h"

#include <cstring>

std::size_t CBinaryFile::Read(void* pData, std::size_t nBytes)
{
    CheckReadFault();
    auto* pOut = static_cast<char*>(pData);
    std::size_t nDelivered = 0;
    while (nDelivered < nBytes && FillBuffer()) {
        const std::size_t nBuffered = static_cast<std::size_t>(m_pEnd - m_pNext);
        const std::size_t nTaken =
            nBuffered < nBytes - nDelivered ? nBuffered : nBytes - nDelivered;
        std::memcpy(pOut + nDelivered, m_pNext, nTaken);
        m_pNext += nTaken;
        nDelivered += nTaken;
    }
    return nDelivered;
}

#include "platform/BinaryFile.h"

#include "platform/Exceptions.h"
#include "platform/FileFault.h"

#include <cstring>

std::size_t CBinaryFile::Read(void* pData, std::size_t nBytes)
{
    RaiseDeferredReadFault();
    CheckReadFault();
    return Take(static_cast<char*>(pData), nBytes);
}

std::size_t CBinaryFile::ReadValues(void* pData, std::size_t nWidth, std::size_t nValues)
{
    RaiseDeferredReadFault();
    auto* pOut = static_cast<char*>(pData);
    std::size_t nDelivered = 0;
    std::size_t nDone = 0;
    while (nDone < nValues) {
        // The seam is asked for every value at its byte position before its bytes are
        // taken, and for no value beyond the end of the file, as value-sized reads would.
        if (IsReadFaultAt(GetPosition())) {
            if (nDelivered == 0) throw CFileException(CFileException::readError);
            DeferReadFault();
            break;
        }
        if (!FillBuffer()) break;
        std::size_t nWhole = static_cast<std::size_t>(m_pEnd - m_pNext) / nWidth;
        if (nWhole > nValues - nDone) nWhole = nValues - nDone;
        if (nWhole == 0) {
            // A value across the end of the buffer (or cut by the end of the file).
            const std::size_t nTaken = Take(pOut + nDelivered, nWidth);
            nDelivered += nTaken;
            ++nDone;
            if (nTaken < nWidth) break;
            continue;
        }
        // The first value was asked for above; the others in the buffer are asked here.
        std::size_t nAllowed = nWhole;
        bool bFault = false;
        if (IsFileFaultHookInstalled()) {
            const std::uint64_t nPosition = GetPosition();
            for (nAllowed = 1; nAllowed < nWhole; ++nAllowed) {
                bFault = IsReadFaultAt(nPosition + nAllowed * nWidth);
                if (bFault) break;
            }
        }
        std::memcpy(pOut + nDelivered, m_pNext, nAllowed * nWidth);
        m_pNext += nAllowed * nWidth;
        nDelivered += nAllowed * nWidth;
        nDone += nAllowed;
        if (bFault) {
            DeferReadFault();
            break;
        }
    }
    return nDelivered;
}

std::size_t CBinaryFile::Take(char* pOut, std::size_t nBytes)
{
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

// LoadMDXTable: name resolution, header, table, and the data block reader.
#include "mdx/MDXLoader.h"

#include "mdx/MDXHeader.h"
#include "mdx/MDXReaders.h"

#include <new>

namespace {

CMDXResult Refused(const CMDXResult& result, CMDXReporter* pReporter)
{
    if (pReporter != nullptr) pReporter->OnRefused(result);
    return result;
}

CMDXResult InsufficientMemory(std::uint64_t nBytes, CMDXReporter* pReporter)
{
    CMDXResult result;
    result.m_eMessage = MDX_MESSAGE_INSUFFICIENT_MEMORY;
    result.m_nBytes = nBytes;
    return Refused(result, pReporter);
}

}  // namespace

CMDXResult LoadMDXTable(char* szFileName, HostDirectoryFct pfnHostDirectory, void* pContext,
                        CMDXData** ppMDXData, CMDXObserver* pObserver, CMDXReporter* pReporter)
{
    bool bPair = false;
    if (!ResolveMDXFileName(szFileName, kNativePathRules, pfnHostDirectory, pContext, &bPair)) {
        // A name that did not fit: shown as far as it was resolved, cut to the buffer.
        CMDXResult result;
        result.m_eMessage = MDX_MESSAGE_CANNOT_OPEN;
        result.m_szFileName = szFileName;
        result.m_bNameCut = true;
        return Refused(result, pReporter);
    }

    CMDXHeader header;
    const CMDXResult headerResult = ReadMDXHeader(szFileName, &header, pObserver, pReporter);
    if (!headerResult.IsLoaded()) return headerResult;
    if (bPair) {
        ToMDXDataFileName(szFileName);
        header.m_nDataOffset = 0;
    }

    CMDXData* pMDXData = new (std::nothrow) CMDXData;
    if (pMDXData == nullptr) return InsufficientMemory(sizeof(CMDXData), pReporter);
    // The instance owns the table from here on, whatever follows.
    *ppMDXData = pMDXData;
    if (!pMDXData->Allocate(header.m_nCount)) {
        return InsufficientMemory(std::uint64_t{header.m_nCount} * kTableColumns * sizeof(double),
                                  pReporter);
    }

    switch (header.m_cType) {
        case 'A':
            return ReadMDXTextBlock(szFileName, pMDXData, header.m_nDataOffset, header.m_nCount,
                                    header.m_cSeparator, pObserver, pReporter);
        case '4':
        case 'O':
            return ReadMDXBinaryBlock(szFileName, pMDXData, header.m_nDataOffset, header.m_nCount,
                                      header.m_nChannels, MDX_VALUE_KIND_FLOAT, pObserver,
                                      pReporter);
        default:
            return ReadMDXBinaryBlock(szFileName, pMDXData, header.m_nDataOffset, header.m_nCount,
                                      header.m_nChannels, MDX_VALUE_KIND_DOUBLE, pObserver,
                                      pReporter);
    }
}

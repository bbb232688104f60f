// LoadMDXTable: name resolution, header, table, and the data block reader.
#include "mdx/MDXLoader.h"

#include "mdx/MDXHeader.h"
#include "mdx/MDXReaders.h"
#include "platform/Exceptions.h"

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

// LoadMDXTable's reading; bStreamed: the table, once its rows for the whole file have been
// had and given back untouched, holds a window of them at a time (StreamMDXTable).
CMDXResult ReadMDXTable(char* szFileName, HostDirectoryFct pfnHostDirectory, void* pContext,
                        CMDXData** ppMDXData, CMDXObserver* pObserver, CMDXReporter* pReporter,
                        bool bStreamed)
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
    // The rows of a whole table were had as the library has them; a window replaces them
    // before any was touched. A window that cannot be had is the reader's want, not the
    // library's: it raises CMemoryException.
    if (bStreamed &&
        !pMDXData->Allocate(header.m_nCount < kMDXWindowRows ? header.m_nCount : kMDXWindowRows)) {
        throw CMemoryException();
    }

    switch (header.m_cType) {
        case 'A':
            return ReadMDXTextBlock(szFileName, pMDXData, header.m_nDataOffset, header.m_nCount,
                                    header.m_cSeparator, pObserver, pReporter, bStreamed);
        case '4':
        case 'O':
            return ReadMDXBinaryBlock(szFileName, pMDXData, header.m_nDataOffset, header.m_nCount,
                                      header.m_nChannels, MDX_VALUE_KIND_FLOAT, pObserver,
                                      pReporter, bStreamed);
        default:
            return ReadMDXBinaryBlock(szFileName, pMDXData, header.m_nDataOffset, header.m_nCount,
                                      header.m_nChannels, MDX_VALUE_KIND_DOUBLE, pObserver,
                                      pReporter, bStreamed);
    }
}

}  // namespace

CMDXResult LoadMDXTable(char* szFileName, HostDirectoryFct pfnHostDirectory, void* pContext,
                        CMDXData** ppMDXData, CMDXObserver* pObserver, CMDXReporter* pReporter)
{
    return ReadMDXTable(szFileName, pfnHostDirectory, pContext, ppMDXData, pObserver, pReporter,
                        false);
}

CMDXResult StreamMDXTable(char* szFileName, HostDirectoryFct pfnHostDirectory, void* pContext,
                          CMDXObserver& observer, CMDXReporter* pReporter)
{
    // The window is the reading's own: released on every way out, an exception's too.
    CMDXData* pWindow = nullptr;
    CMDXResult result;
    try {
        result = ReadMDXTable(szFileName, pfnHostDirectory, pContext, &pWindow, &observer,
                              pReporter, true);
    } catch (...) {
        delete pWindow;
        throw;
    }
    delete pWindow;
    return result;
}

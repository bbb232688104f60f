// LoadMDXFile: name resolution, header, table, and the data block reader.
#include "mdx/MDXLoader.h"

#include "mdx/MDXHeader.h"
#include "mdx/MDXMessages.h"
#include "mdx/MDXReaders.h"
#include "platform/MDXFileName.h"

#include <cstring>
#include <new>

namespace {

// Path kind 1: the directory of the host's data for this instance.
std::int32_t AskHostDirectory(void* pContext, char* szBuffer, std::int32_t nSize)
{
    return getPATH(static_cast<CModUser*>(pContext), 1, szBuffer, nSize);
}

// A name that did not fit: shown as far as it was resolved, cut to the buffer.
void ReportUnresolvedName(CModUser* pInstance, const char* szFileName)
{
    char szShown[kMaxPath];
    std::size_t nLength = 0;
    while (nLength < kMaxPath - 1 && szFileName[nLength] != '\0') ++nLength;
    std::memcpy(szShown, szFileName, nLength);
    szShown[nLength] = '\0';
    ReportCannotOpen(pInstance, szShown);
}

}  // namespace

std::int32_t LoadMDXFile(CModUser* pInstance, char* szFileName, CMDXData** ppMDXData)
{
    bool bPair = false;
    if (!ResolveMDXFileName(szFileName, kNativePathRules, &AskHostDirectory, pInstance, &bPair)) {
        ReportUnresolvedName(pInstance, szFileName);
        return 0;
    }

    CMDXHeader header;
    if (ReadMDXHeader(pInstance, szFileName, &header) == 0) return 0;
    if (bPair) {
        ToMDXDataFileName(szFileName);
        header.m_nDataOffset = 0;
    }

    CMDXData* pMDXData = new (std::nothrow) CMDXData;
    if (pMDXData == nullptr) {
        ReportInsufficientMemory(pInstance, sizeof(CMDXData));
        return 0;
    }
    // The instance owns the table from here on, whatever follows.
    *ppMDXData = pMDXData;
    if (!pMDXData->Allocate(header.m_nCount)) {
        ReportInsufficientMemory(pInstance,
                                 std::uint64_t{header.m_nCount} * kTableColumns * sizeof(double));
        return 0;
    }

    switch (header.m_cType) {
        case 'A':
            return ReadMDXTextData(pInstance, szFileName, pMDXData, header.m_nDataOffset,
                                   header.m_nCount, header.m_cSeparator);
        case '4':
        case 'O':
            return ReadMDXBinaryData(pInstance, szFileName, pMDXData, header.m_nDataOffset,
                                     header.m_nCount, header.m_nChannels, MDX_VALUE_KIND_FLOAT);
        default:
            return ReadMDXBinaryData(pInstance, szFileName, pMDXData, header.m_nDataOffset,
                                     header.m_nCount, header.m_nChannels, MDX_VALUE_KIND_DOUBLE);
    }
}

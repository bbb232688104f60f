#include "plugin/MDXLoading.h"

#include "mdx/MDXLoader.h"
#include "mdx/MDXMessageText.h"

namespace {

// Path kind 1: the directory of the host's data for this instance.
std::int32_t AskHostDirectory(void* pContext, char* szBuffer, std::int32_t nSize)
{
    return getPATH(static_cast<CModUser*>(pContext), 1, szBuffer, nSize);
}

// 1 for a loaded file; otherwise the result's message goes to the host (kind 0), from a
// buffer of its own so that a failure path allocates nothing, and 0.
std::int32_t Reported(CModUser* pInstance, const CMDXResult& result)
{
    if (result.IsLoaded()) return 1;
    char szText[kMDXMessageSize];
    FormatMDXMessage(result, szText, sizeof szText);
    Report2Sim(pInstance, 0, szText);
    return 0;
}

}  // namespace

std::int32_t LoadMDXFile(CModUser* pInstance, char* szFileName, CMDXData** ppMDXData)
{
    return Reported(pInstance,
                    LoadMDXTable(szFileName, &AskHostDirectory, pInstance, ppMDXData, nullptr));
}

std::int32_t ReadMDXTextData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                             std::uint32_t nDataOffset, std::uint32_t nCount, char cSeparator)
{
    return Reported(pInstance, ReadMDXTextBlock(szFileName, pMDXData, nDataOffset, nCount,
                                                cSeparator, nullptr));
}

std::int32_t ReadMDXBinaryData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                               std::uint32_t nDataOffset, std::uint32_t nCount,
                               std::uint32_t nChannels, std::int32_t nValueKind)
{
    return Reported(pInstance, ReadMDXBinaryBlock(szFileName, pMDXData, nDataOffset, nCount,
                                                  nChannels, nValueKind, nullptr));
}

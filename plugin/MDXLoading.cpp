#include "plugin/MDXLoading.h"

#include "mdx/MDXLoader.h"
#include "mdx/MDXMessageText.h"

namespace {

// Path kind 1: the directory of the host's data for this instance.
std::int32_t AskHostDirectory(void* pContext, char* szBuffer, std::int32_t nSize)
{
    return getPATH(static_cast<CModUser*>(pContext), 1, szBuffer, nSize);
}

// Each refusal goes to the host (kind 0) as it is found, from a buffer of its own so that a
// failure path allocates nothing.
class CHostReporter : public CMDXReporter {
public:
    explicit CHostReporter(CModUser* pInstance) noexcept : m_pInstance(pInstance) {}

    void OnRefused(const CMDXResult& result) override
    {
        char szText[kMDXMessageSize];
        FormatMDXMessage(result, szText, sizeof szText);
        Report2Sim(m_pInstance, 0, szText);
    }

private:
    CModUser* m_pInstance;
};

std::int32_t Status(const CMDXResult& result)
{
    return result.IsLoaded() ? 1 : 0;
}

}  // namespace

std::int32_t LoadMDXFile(CModUser* pInstance, char* szFileName, CMDXData** ppMDXData)
{
    CHostReporter reporter(pInstance);
    return Status(
        LoadMDXTable(szFileName, &AskHostDirectory, pInstance, ppMDXData, nullptr, &reporter));
}

std::int32_t ReadMDXTextData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                             std::uint32_t nDataOffset, std::uint32_t nCount, char cSeparator)
{
    CHostReporter reporter(pInstance);
    return Status(ReadMDXTextBlock(szFileName, pMDXData, nDataOffset, nCount, cSeparator, nullptr,
                                   &reporter));
}

std::int32_t ReadMDXBinaryData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                               std::uint32_t nDataOffset, std::uint32_t nCount,
                               std::uint32_t nChannels, std::int32_t nValueKind)
{
    CHostReporter reporter(pInstance);
    return Status(ReadMDXBinaryBlock(szFileName, pMDXData, nDataOffset, nCount, nChannels,
                                     nValueKind, nullptr, &reporter));
}

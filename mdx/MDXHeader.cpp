#include "mdx/MDXHeader.h"

#include "mdx/MDXData.h"
#include "mdx/MDXFileReading.h"
#include "mdx/MDXLineText.h"
#include "mdx/MDXMessages.h"
#include "platform/CCharacters.h"
#include "platform/Exceptions.h"
#include "platform/NumberConversion.h"
#include "platform/TextFile.h"

#include <string_view>

namespace {

constexpr std::size_t kKeyLength = 5;

void UpperCase(std::string& strLine)
{
    for (char& c : strLine) {
        c = ToUpperC(c);
    }
}

bool IsValidType(char cType)
{
    return cType == '4' || cType == '8' || cType == 'A' || cType == 'N' || cType == 'O';
}

}  // namespace

eMDXHeaderLine ReadMDXHeaderLine(std::string& strLine, CMDXHeader* pHeader)
{
    UpperCase(strLine);
    const std::string_view text = MDXLineText(strLine);
    static constexpr std::string_view kKeys[] = {"TYP:=", "DIM:=", "LEN:=", "SEP:=", "END:="};
    std::size_t nKey = 0;
    std::size_t nAt = std::string_view::npos;
    for (; nKey < sizeof kKeys / sizeof kKeys[0]; ++nKey) {
        nAt = text.find(kKeys[nKey]);
        if (nAt != std::string_view::npos) break;
    }
    if (nAt == std::string_view::npos) return MDX_HEADER_LINE_READ;

    const std::size_t nValue = nAt + kKeyLength;
    // The character right after the key; the terminating zero when the key ends the text.
    const char cValue = nValue < text.size() ? text[nValue] : '\0';
    const char* pValue = text.data() + nValue;
    const char* pEnd = text.data() + text.size();
    switch (nKey) {
        case 0:
            pHeader->m_cType = cValue;
            return IsValidType(cValue) ? MDX_HEADER_LINE_READ : MDX_HEADER_LINE_INVALID_TYPE;
        case 1:
            if (!AtoiCount(pValue, pEnd, &pHeader->m_nChannels) ||
                pHeader->m_nChannels < kTableColumns) {
                return MDX_HEADER_LINE_TOO_FEW_CHANNELS;
            }
            return MDX_HEADER_LINE_READ;
        case 2:
            if (!AtoiCount(pValue, pEnd, &pHeader->m_nCount) || pHeader->m_nCount == 0) {
                return MDX_HEADER_LINE_NO_DATA;
            }
            return MDX_HEADER_LINE_READ;
        case 3:
            pHeader->m_cSeparator = cValue;
            return MDX_HEADER_LINE_READ;
        default:
            return MDX_HEADER_LINE_END;
    }
}

std::int32_t ReadMDXHeader(CModUser* pInstance, const char* szFileName, CMDXHeader* pHeader)
{
    *pHeader = CMDXHeader();
    return ReadMDXFile<CTextFile>(pInstance, szFileName, [&](CTextFile& file) {
        std::string strLine;
        while (file.ReadString(strLine)) {
            switch (ReadMDXHeaderLine(strLine, pHeader)) {
                case MDX_HEADER_LINE_READ:
                    break;
                case MDX_HEADER_LINE_END: {
                    const std::uint64_t nOffset = file.GetPosition();
                    // A data block beyond 4 GiB cannot be addressed by the 32-bit offset.
                    if (nOffset > 0xFFFFFFFFu) throw CFileException(CFileException::generic);
                    pHeader->m_nDataOffset = static_cast<std::uint32_t>(nOffset);
                    return true;
                }
                case MDX_HEADER_LINE_INVALID_TYPE:
                    ReportInvalidType(pInstance, szFileName, pHeader->m_cType);
                    return false;
                case MDX_HEADER_LINE_TOO_FEW_CHANNELS:
                    ReportTooFewChannels(pInstance, szFileName);
                    return false;
                case MDX_HEADER_LINE_NO_DATA:
                    ReportNoData(pInstance, szFileName);
                    return false;
            }
        }
        return true;
    });
}

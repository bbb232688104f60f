// ReadMDXBinaryData: the binary data block, rows of raw little-endian 4-byte or 8-byte
// values, one row after the other.
#include "mdx/MDXFileReading.h"
#include "mdx/MDXReaders.h"
#include "platform/BinaryFile.h"

#include <cstring>

namespace {

// The value in 4 or 8 little-endian bytes; a 4-byte float widened exactly.
double DecodeValue(const unsigned char* pBytes, std::size_t nWidth)
{
    std::uint64_t nBits = 0;
    for (std::size_t i = 0; i < nWidth; ++i) nBits |= std::uint64_t{pBytes[i]} << (8 * i);
    if (nWidth == 4) {
        const auto nBits32 = static_cast<std::uint32_t>(nBits);
        float fValue;
        std::memcpy(&fValue, &nBits32, sizeof fValue);
        return static_cast<double>(fValue);
    }
    double dValue;
    std::memcpy(&dValue, &nBits, sizeof dValue);
    return dValue;
}

}  // namespace

std::int32_t ReadMDXBinaryData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                               std::uint32_t nDataOffset, std::uint32_t nCount,
                               std::uint32_t nChannels, std::int32_t nValueKind)
{
    const std::size_t nWidth = nValueKind == '4' ? 4 : 8;
    double* const apdColumns[3] = {pMDXData->m_pdFrequency, pMDXData->m_pdAmplitude,
                                   pMDXData->m_pdPhase};
    return ReadMDXFile<CBinaryFile>(pInstance, szFileName, [&](CBinaryFile& file) {
        file.Seek(nDataOffset);
        // Past the end of the file every value reads as 0, which is what the rows that
        // Allocate gave already hold: reading stops there, so a short file that claims
        // many rows costs no time and touches no further memory.
        bool bAtEnd = false;
        for (std::uint32_t i = 0; i < nCount && !bAtEnd; ++i) {
            for (std::uint32_t j = 0; j < nChannels && !bAtEnd; ++j) {
                unsigned char value[8] = {};
                bAtEnd = file.Read(value, nWidth) < nWidth;
                if (j < 3) apdColumns[j][i] = DecodeValue(value, nWidth);
            }
        }
        return true;
    });
}

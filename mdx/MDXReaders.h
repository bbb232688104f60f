// The MDX data block readers: fill a sized table from text lines or raw binary values.
#ifndef HARMONODE_MDX_MDXREADERS_H
#define HARMONODE_MDX_MDXREADERS_H

#include "host/VantorixUser.h"
#include "mdx/MDXData.h"

#include <cstdint>

// nCount text lines from byte nDataOffset on, each "f<sep>A<sep>phi<sep>...". Returns 1
// when every row was read, 0 after a failure it has reported.
std::int32_t ReadMDXTextData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                             std::uint32_t nDataOffset, std::uint32_t nCount, char cSeparator);

// The value kinds of a binary data block, by the character codes that name them.
enum eMDXValueKind : std::int32_t {
    MDX_VALUE_KIND_FLOAT = '4',   // 4-byte floats
    MDX_VALUE_KIND_DOUBLE = '8',  // 8-byte doubles
};

// nCount rows of nChannels raw values from byte nDataOffset on; nValueKind
// MDX_VALUE_KIND_FLOAT reads 4-byte floats, any other code 8-byte doubles (little-endian).
// Returns 1, or 0 after a failure it has reported.
std::int32_t ReadMDXBinaryData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                               std::uint32_t nDataOffset, std::uint32_t nCount,
                               std::uint32_t nChannels, std::int32_t nValueKind);

#endif

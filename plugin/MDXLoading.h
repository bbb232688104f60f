// The MDX file loader and its data block readers as the host sees them: the reading of
// mdx/ with the host's directory (getPATH) and the host's message channel (Report2Sim).
// Each failure is sent to the host as one line, right before the routine returns 0.
#ifndef HARMONODE_PLUGIN_MDXLOADING_H
#define HARMONODE_PLUGIN_MDXLOADING_H

#include "host/VantorixUser.h"
#include "mdx/MDXData.h"
#include "mdx/MDXReaders.h"

#include <cstdint>

// Resolves szFileName in place (a buffer of 260 characters holding 1 to 259), reads the
// MDX header, creates the table and stores it in *ppMDXData as soon as it exists (before
// its rows are allocated), then has the data block reader fill it. Returns 1 when the
// table is loaded; 0 after a failure, which has been reported to the host in one line.
std::int32_t LoadMDXFile(CModUser* pInstance, char* szFileName, CMDXData** ppMDXData);

// nCount text lines from byte nDataOffset on, each "f<sep>A<sep>phi<sep>...". Returns 1
// when every row was read, 0 after a failure it has reported.
std::int32_t ReadMDXTextData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                             std::uint32_t nDataOffset, std::uint32_t nCount, char cSeparator);

// nCount rows of nChannels raw values from byte nDataOffset on; nValueKind
// MDX_VALUE_KIND_FLOAT reads 4-byte floats, any other code 8-byte doubles (little-endian).
// Returns 1, or 0 after a failure it has reported.
std::int32_t ReadMDXBinaryData(CModUser* pInstance, const char* szFileName, CMDXData* pMDXData,
                               std::uint32_t nDataOffset, std::uint32_t nCount,
                               std::uint32_t nChannels, std::int32_t nValueKind);

#endif

// The MDX data block readers: fill a sized table from text lines or raw binary values.
// They know no host: each returns its result, and a given observer hears what they
// accept without a word.
#ifndef HARMONODE_MDX_MDXREADERS_H
#define HARMONODE_MDX_MDXREADERS_H

#include "mdx/MDXData.h"
#include "mdx/MDXResult.h"

#include <cstdint>

class CMDXObserver;

// The rows a streamed reading holds at a time: at least the rows of one binary block (64
// KiB of values, three or more to a row) and the row it leaves unfinished.
inline constexpr std::uint32_t kMDXWindowRows = 4096;

// nCount text lines from byte nDataOffset on, each "f<sep>A<sep>phi<sep>...", into the
// table's first nCount rows. A refusal goes to pReporter when one is given. bStreamed: the
// table is a window of kMDXWindowRows rows, filled from its row 0 again once pObserver
// (then required) has been told of the rows in it (CMDXObserver::OnRows).
CMDXResult ReadMDXTextBlock(const char* szFileName, CMDXData* pMDXData, std::uint32_t nDataOffset,
                            std::uint32_t nCount, char cSeparator, CMDXObserver* pObserver,
                            CMDXReporter* pReporter, bool bStreamed = false);

// The value kinds of a binary data block, by the character codes that name them.
enum eMDXValueKind : std::int32_t {
    MDX_VALUE_KIND_FLOAT = '4',   // 4-byte floats
    MDX_VALUE_KIND_DOUBLE = '8',  // 8-byte doubles
};

// nCount rows of nChannels raw values from byte nDataOffset on; nValueKind
// MDX_VALUE_KIND_FLOAT reads 4-byte floats, any other code 8-byte doubles (little-endian).
// bStreamed as for ReadMDXTextBlock: the observer is told of the rows after every block.
CMDXResult ReadMDXBinaryBlock(const char* szFileName, CMDXData* pMDXData, std::uint32_t nDataOffset,
                              std::uint32_t nCount, std::uint32_t nChannels,
                              std::int32_t nValueKind, CMDXObserver* pObserver,
                              CMDXReporter* pReporter, bool bStreamed = false);

#endif

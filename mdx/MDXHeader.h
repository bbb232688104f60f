// The MDX header: the keys "TYP:=", "DIM:=", "LEN:=", "SEP:=" and "END:=" read from the
// lines of the header file, with their defaults and tests.
#ifndef HARMONODE_MDX_MDXHEADER_H
#define HARMONODE_MDX_MDXHEADER_H

#include "mdx/MDXResult.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CMDXObserver;

struct CMDXHeader {
    char m_cType = 'A';               // 'A' text, '4'/'O' 4-byte, '8'/'N' 8-byte values
    std::uint32_t m_nChannels = 0;    // values in one data row
    std::uint32_t m_nCount = 0;       // data rows
    char m_cSeparator = ';';          // separator of text data
    std::uint32_t m_nDataOffset = 0;  // where the data block begins in a single file
};

// The keys, in the order a line is searched for them.
enum eMDXHeaderKey : std::int32_t {
    MDX_KEY_TYP = 0,
    MDX_KEY_DIM = 1,
    MDX_KEY_LEN = 2,
    MDX_KEY_SEP = 3,
    MDX_KEY_END = 4,
    MDX_KEY_NONE = 5,  // a line without a key
};
inline constexpr std::size_t kMDXHeaderKeys = 5;

// "TYP:=" ... "END:="; "" for MDX_KEY_NONE.
const char* MDXHeaderKeyName(eMDXHeaderKey eKey) noexcept;

// Where the key occurs first in the upper-cased text of a line; npos when it does not.
std::size_t FindMDXHeaderKey(std::string_view text, eMDXHeaderKey eKey) noexcept;

// True for the type characters the header accepts: 4, 8, A, N, O.
bool IsMDXType(char cType) noexcept;

enum eMDXHeaderLine : std::int32_t {
    MDX_HEADER_LINE_READ = 0,          // a key was read, or the line has none
    MDX_HEADER_LINE_END = 1,           // "END:=": the header ends after this line
    MDX_HEADER_LINE_INVALID_TYPE = 2,  // m_cType holds the refused character
    MDX_HEADER_LINE_TOO_FEW_CHANNELS = 3,
    MDX_HEADER_LINE_NO_DATA = 4,
};

// One header line as the header reads it.
struct CMDXHeaderLine {
    std::uint64_t m_nLine = 0;     // its line of the file, from 1
    std::string_view m_strAsRead;  // as in the file, zero bytes included, no line end
    std::string_view m_strText;    // upper-cased, up to its first zero byte: what is searched
    eMDXHeaderKey m_eKey = MDX_KEY_NONE;
    std::size_t m_nKeyAt = 0;    // where the key begins in m_strText
    std::size_t m_nValueAt = 0;  // where its value begins (right after the key)
    // "DIM:=" and "LEN:=": whether the count could be read, and where its digits end.
    bool m_bCountRead = false;
    std::size_t m_nCountEnd = 0;
};

// Upper-cases strLine in place, finds its key (the first of "TYP:=", "DIM:=", "LEN:=",
// "SEP:=", "END:=" that occurs anywhere in it) and reads its value into *pHeader.
// "DIM:=" and "LEN:=" read as atoi does; a minus sign or a count above 4294967295 is
// refused as too few channels or as no data. *pLine (when given) says where key, value
// and count lie in the line (its texts view strLine).
eMDXHeaderLine ReadMDXHeaderLine(std::string& strLine, CMDXHeader* pHeader,
                                 CMDXHeaderLine* pLine = nullptr);

// Opens szFileName, reads its header into *pHeader (the data offset as a byte offset from
// the start of the file) and closes it. Every line goes to pObserver when one is given; a
// refusal to pReporter when one is given.
CMDXResult ReadMDXHeader(const char* szFileName, CMDXHeader* pHeader, CMDXObserver* pObserver,
                         CMDXReporter* pReporter);

#endif

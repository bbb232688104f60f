// The MDX header: the keys "TYP:=", "DIM:=", "LEN:=", "SEP:=" and "END:=" read from the
// lines of the header file, with their defaults and tests.
#ifndef HARMONODE_MDX_MDXHEADER_H
#define HARMONODE_MDX_MDXHEADER_H

#include "host/VantorixUser.h"

#include <cstdint>
#include <string>

struct CMDXHeader {
    char m_cType = 'A';               // 'A' text, '4'/'O' 4-byte, '8'/'N' 8-byte values
    std::uint32_t m_nChannels = 0;    // values in one data row
    std::uint32_t m_nCount = 0;       // data rows
    char m_cSeparator = ';';          // separator of text data
    std::uint32_t m_nDataOffset = 0;  // where the data block begins in a single file
};

enum eMDXHeaderLine : std::int32_t {
    MDX_HEADER_LINE_READ = 0,          // a key was read, or the line has none
    MDX_HEADER_LINE_END = 1,           // "END:=": the header ends after this line
    MDX_HEADER_LINE_INVALID_TYPE = 2,  // m_cType holds the refused character
    MDX_HEADER_LINE_TOO_FEW_CHANNELS = 3,
    MDX_HEADER_LINE_NO_DATA = 4,
};

// Upper-cases strLine in place, finds its key (the first of "TYP:=", "DIM:=", "LEN:=",
// "SEP:=", "END:=" that occurs anywhere in it) and reads its value into *pHeader.
// "DIM:=" and "LEN:=" read as atoi does; a minus sign or a count above 4294967295 is
// refused as too few channels or as no data.
eMDXHeaderLine ReadMDXHeaderLine(std::string& strLine, CMDXHeader* pHeader);

// Opens szFileName, reads its header into *pHeader (the data offset as a byte offset from
// the start of the file) and closes it. Returns 1, or 0 after a failure it has reported to
// the host in one line.
std::int32_t ReadMDXHeader(CModUser* pInstance, const char* szFileName, CMDXHeader* pHeader);

#endif

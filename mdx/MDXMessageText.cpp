/*
 * Turns the result of a reading into one line of text, chosen by its message code and filled from
 * the fields that code uses. The text goes only into the caller's buffer, where snprintf cuts what
 * does not fit and still terminates it.
 */
#include "mdx/MDXMessageText.h"

#include "mdx/MDXFileName.h"

#include <cstdio>

void FormatMDXMessage(const CMDXResult& result, char* szText, std::size_t nSize) noexcept
{
    // With no room even for the terminating zero, szText is left untouched.
    if (nSize == 0) return;
    szText[0] = '\0';
    // An out-of-memory result carries no name, and a null pointer must not reach %s.
    const char* szName = result.m_szFileName != nullptr ? result.m_szFileName : "";
    // A name cut while it was resolved is shown as far as its buffer holds it.
    const int nShown = result.m_bNameCut ? static_cast<int>(kMaxPath - 1) : 1 << 30;
    switch (result.m_eMessage) {
        case MDX_MESSAGE_NONE:
            break;
        case MDX_MESSAGE_CANNOT_OPEN:
            // The precision stops the read at the buffer's end, since a cut name may lack its
            // terminating zero.
            std::snprintf(szText, nSize, "Fourier: The file %.*s can not be opend.", nShown,
                          szName);
            break;
        case MDX_MESSAGE_INVALID_TYPE:
            std::snprintf(szText, nSize, "Fourier: The file %s Has the invalid type %c.", szName,
                          result.m_cType);
            break;
        case MDX_MESSAGE_TOO_FEW_CHANNELS:
            std::snprintf(szText, nSize, "Fourier: The file %s contains too less channels.",
                          szName);
            break;
        case MDX_MESSAGE_NO_DATA:
            std::snprintf(szText, nSize, "Fourier: The file %s contains no data.", szName);
            break;
        case MDX_MESSAGE_ACCESS_ERROR:
            std::snprintf(szText, nSize, "Fourier: Error when the file %s is accessed.", szName);
            break;
        case MDX_MESSAGE_INSUFFICIENT_MEMORY:
            std::snprintf(szText, nSize, "Fourier: Insufficient memory (%llu bytes needed).",
                          static_cast<unsigned long long>(result.m_nBytes));
            break;
        case MDX_MESSAGE_INVALID_DATA_LINE:
            // Rows count from 0, so a bad first data line is reported as 0.
            std::snprintf(szText, nSize, "Fourier: The file %s is invalid in the data line %u.",
                          szName, static_cast<unsigned>(result.m_nRow));
            break;
    }
}

#include "mdx/MDXMessages.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Formats into a buffer of its own (no allocation on a failure path) and sends the line.
// A file name is at most 259 characters when the loader passes it; a longer one given to a
// reader directly is cut, never overrun.
void Report(CModUser* pInstance, const char* szFormat, ...)
{
    char szText[1024];
    va_list arguments;
    va_start(arguments, szFormat);
    std::vsnprintf(szText, sizeof szText, szFormat, arguments);
    va_end(arguments);
    Report2Sim(pInstance, 0, szText);
}

const char* NameOrEmpty(const char* szFileName)
{
    return szFileName ? szFileName : "";
}

}  // namespace

void ReportCannotOpen(CModUser* pInstance, const char* szFileName)
{
    Report(pInstance, "Fourier: The file %s can not be opend.", NameOrEmpty(szFileName));
}

void ReportInvalidType(CModUser* pInstance, const char* szFileName, char cType)
{
    // A zero type character ends the host's text right after "type ".
    Report(pInstance, "Fourier: The file %s Has the invalid type %c.", NameOrEmpty(szFileName),
           cType);
}

void ReportTooFewChannels(CModUser* pInstance, const char* szFileName)
{
    Report(pInstance, "Fourier: The file %s contains too less channels.", NameOrEmpty(szFileName));
}

void ReportNoData(CModUser* pInstance, const char* szFileName)
{
    Report(pInstance, "Fourier: The file %s contains no data.", NameOrEmpty(szFileName));
}

void ReportAccessError(CModUser* pInstance, const char* szFileName)
{
    Report(pInstance, "Fourier: Error when the file %s is accessed.", NameOrEmpty(szFileName));
}

void ReportInsufficientMemory(CModUser* pInstance, std::uint64_t nBytes)
{
    Report(pInstance, "Fourier: Insufficient memory (%llu bytes needed).",
           static_cast<unsigned long long>(nBytes));
}

void ReportInvalidDataLine(CModUser* pInstance, const char* szFileName, std::uint32_t nRow)
{
    Report(pInstance, "Fourier: The file %s is invalid in the data line %u.",
           NameOrEmpty(szFileName), static_cast<unsigned>(nRow));
}

// The messages of the MDX file loader and its data block readers: every text is written
// here once, formatted here and sent to the host as one line with Report2Sim (kind 0).
#ifndef HARMONODE_MDX_MDXMESSAGES_H
#define HARMONODE_MDX_MDXMESSAGES_H

#include "host/VantorixUser.h"

#include <cstdint>

// "Fourier: The file %s can not be opend."
void ReportCannotOpen(CModUser* pInstance, const char* szFileName);
// "Fourier: The file %s Has the invalid type %c."
void ReportInvalidType(CModUser* pInstance, const char* szFileName, char cType);
// "Fourier: The file %s contains too less channels."
void ReportTooFewChannels(CModUser* pInstance, const char* szFileName);
// "Fourier: The file %s contains no data."
void ReportNoData(CModUser* pInstance, const char* szFileName);
// "Fourier: Error when the file %s is accessed."
void ReportAccessError(CModUser* pInstance, const char* szFileName);
// "Fourier: Insufficient memory (%u bytes needed)." with the full 64-bit byte count.
void ReportInsufficientMemory(CModUser* pInstance, std::uint64_t nBytes);
// "Fourier: The file %s is invalid in the data line %u." (nRow counts data rows from 0)
void ReportInvalidDataLine(CModUser* pInstance, const char* szFileName, std::uint32_t nRow);

#endif

// The texts of the MDX reading's messages, each written here once and formatted here: the
// plug-in sends them to the host, and a program that checks files for the host can say
// beforehand, word for word, what the host will be sent.
#ifndef HARMONODE_MDX_MDXMESSAGETEXT_H
#define HARMONODE_MDX_MDXMESSAGETEXT_H

#include "mdx/MDXResult.h"

#include <cstddef>

// Room for every message: a name of up to 259 characters and the longest text around it.
inline constexpr std::size_t kMDXMessageSize = 1024;

// Formats the message of a refused reading into szText (nSize bytes, cut to fit, always
// zero-terminated); an empty text for a loaded one.
//   MDX_MESSAGE_CANNOT_OPEN          "Fourier: The file %s can not be opend."
//   MDX_MESSAGE_INVALID_TYPE         "Fourier: The file %s Has the invalid type %c."
//   MDX_MESSAGE_TOO_FEW_CHANNELS     "Fourier: The file %s contains too less channels."
//   MDX_MESSAGE_NO_DATA              "Fourier: The file %s contains no data."
//   MDX_MESSAGE_ACCESS_ERROR         "Fourier: Error when the file %s is accessed."
//   MDX_MESSAGE_INSUFFICIENT_MEMORY  "Fourier: Insufficient memory (%u bytes needed)."
//   MDX_MESSAGE_INVALID_DATA_LINE    "Fourier: The file %s is invalid in the data line %u."
// A zero type character ends the text right after "type ", as the host shows it.
void FormatMDXMessage(const CMDXResult& result, char* szText, std::size_t nSize) noexcept;

#endif

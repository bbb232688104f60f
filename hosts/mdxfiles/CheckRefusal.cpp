#include "hosts/mdxfiles/CheckRefusal.h"

#include "hosts/mdxfiles/FindingWords.h"
#include "mdx/MDXHeader.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace mdxfiles {

namespace {

// Why a file could not be opened, in plain words.
std::string open_failure_text(eOpenFailure failure, int error)
{
    switch (failure) {
        case OPEN_FAILURE_MISSING:
            return "no such file";
        case OPEN_FAILURE_DENIED:
            return "permission denied";
        case OPEN_FAILURE_DIRECTORY:
            return "it is a directory";
        case OPEN_FAILURE_NOT_REGULAR:
            return "it is not a regular file (a pipe, a device or a socket)";
        case OPEN_FAILURE_LOCKED:
            return "another program holds it for writing";
        case OPEN_FAILURE_REFUSED:
            return "the opening was refused";
        default:
            break;
    }
#ifdef _WIN32
    return "system error " + std::to_string(error);
#else
    return error != 0 ? std::string(std::strerror(error)) : std::string("the system refused it");
#endif
}

}  // namespace

void tell_refusal(const CMDXResult& refusal, const std::string& message, ReadPosition& position,
                  HeaderFindings& header_findings, Findings& findings, eOpenFailure open_failure,
                  int open_error)
{
    const std::string says = ": the library refuses the file (\"" + message + "\")";
    MdxCheckResult& result = position.result;
    const std::string& file = result.file;
    const CMDXHeader& header = position.header;
    const std::uint64_t* const key_line = position.key_line;
    switch (refusal.m_eMessage) {
        case MDX_MESSAGE_CANNOT_OPEN:
            result.readable = false;
            findings.error(
                refusal.m_szFileName, 0,
                "can not be opened: " + open_failure_text(open_failure, open_error) + says);
            return;
        case MDX_MESSAGE_INVALID_TYPE: {
            const char type = refusal.m_cType;
            findings.error(file, refusal.m_nLine,
                           (type == '\0' ? std::string(kTyp + " without a type letter")
                                         : kTyp + shown(std::string(1, type)) +
                                               " is no type (A, 4, O, 8 or N right after "
                                               "the key)") +
                               says);
            return;
        }
        case MDX_MESSAGE_TOO_FEW_CHANNELS:
            findings.error(
                file, refusal.m_nLine,
                kDim + " gives " +
                    (header_findings.last_count_read() ? std::to_string(header.m_nChannels)
                                                       : std::string("no count")) +
                    ": fewer than 3 channels" + says);
            return;
        case MDX_MESSAGE_NO_DATA:
            findings.error(file, refusal.m_nLine, kLen + " gives no row count" + says);
            return;
        case MDX_MESSAGE_ACCESS_ERROR:
            result.readable = false;
            findings.error(refusal.m_szFileName, 0,
                           (refusal.m_bOutOfMemory ? "a line is too long to be held in memory"
                                                   : "a read failed") +
                               says);
            return;
        case MDX_MESSAGE_INSUFFICIENT_MEMORY:
            header_findings.header_over();
            findings.error(
                file, key_line[MDX_KEY_LEN],
                (header.m_nCount != 0 ? kLen + std::to_string(header.m_nCount) + " needs "
                                      : std::string("the table needs ")) +
                    std::to_string(refusal.m_nBytes) +
                    " bytes of memory, more than the library is given" + says);
            return;
        case MDX_MESSAGE_INVALID_DATA_LINE: {
            const std::uint32_t row = refusal.m_nRow;
            if (refusal.m_bEndOfFile) {
                findings.error(file, key_line[MDX_KEY_LEN],
                               kLen + std::to_string(header.m_nCount) + " but only " +
                                   std::to_string(row) + " data lines follow" + says);
            } else {
                findings.error(result.data_file, position.first_data_line() + row,
                               "row " + std::to_string(row) + " has " +
                                   std::to_string(refusal.m_nSeparators) +
                                   " of the three fields each followed by '" +
                                   shown(std::string(1, header.m_cSeparator)) + "'" + says);
            }
            return;
        }
        case MDX_MESSAGE_NONE:
            return;
    }
}

}  // namespace mdxfiles

// The finding on a reading the library refuses: what in the file made it refuse, in the
// file's terms, followed by the library's own message.
#ifndef HARMONODE_HOSTS_MDXFILES_CHECKREFUSAL_H
#define HARMONODE_HOSTS_MDXFILES_CHECKREFUSAL_H

#include "hosts/mdxfiles/Findings.h"
#include "hosts/mdxfiles/HeaderFindings.h"
#include "hosts/mdxfiles/ReadPosition.h"
#include "mdx/MDXResult.h"
#include "platform/ReadOnlyFile.h"

#include <string>

namespace mdxfiles {

// refusal is the library's result, message its line for it; open_failure and open_error
// say why the last file opened could not be (a file that can not be opened or read is
// marked unreadable in the position's result).
void tell_refusal(const CMDXResult& refusal, const std::string& message, ReadPosition& position,
                  HeaderFindings& header_findings, Findings& findings, eOpenFailure open_failure,
                  int open_error);

}  // namespace mdxfiles

#endif

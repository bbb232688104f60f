// The words the checker's findings name a file's parts in: the fields of a row, the header's
// keys as the library's own table spells them, and text from the file as it is shown.
#ifndef HARMONODE_HOSTS_MDXFILES_FINDINGWORDS_H
#define HARMONODE_HOSTS_MDXFILES_FINDINGWORDS_H

#include "mdx/MDXHeader.h"

#include <string>
#include <string_view>

namespace mdxfiles {

// The three fields of a row, in the order a data line gives them.
inline constexpr const char* kFieldNames[3] = {"frequency", "amplitude", "phase"};

std::string key_name(eMDXHeaderKey key);

// The keys as the findings name them.
inline const std::string kTyp = key_name(MDX_KEY_TYP);
inline const std::string kDim = key_name(MDX_KEY_DIM);
inline const std::string kLen = key_name(MDX_KEY_LEN);
inline const std::string kSep = key_name(MDX_KEY_SEP);
inline const std::string kEnd = key_name(MDX_KEY_END);

// A field as it is shown in a finding: cut when long, control characters as '?'.
std::string shown(std::string_view text);

}  // namespace mdxfiles

#endif

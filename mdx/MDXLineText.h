// How the MDX header and data block readers see a line: as zero-terminated text (a zero
// byte inside a line ends its text), with white space as the C locale defines it.
#ifndef HARMONODE_MDX_MDXLINETEXT_H
#define HARMONODE_MDX_MDXLINETEXT_H

#include "platform/CCharacters.h"

#include <cstring>
#include <string_view>

// The text of a line read by CTextFile: up to its first zero byte.
inline std::string_view MDXLineText(std::string_view line)
{
    const void* pZero = std::memchr(line.data(), '\0', line.size());
    if (pZero == nullptr) return line;
    return line.substr(0, static_cast<std::size_t>(static_cast<const char*>(pZero) - line.data()));
}

// The field without the white space at both ends.
inline std::string_view TrimMDXField(std::string_view field)
{
    while (!field.empty() && IsCSpace(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsCSpace(field.back())) field.remove_suffix(1);
    return field;
}

#endif

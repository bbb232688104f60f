// How the MDX header and data block readers see a line: as zero-terminated text (a zero
// byte inside a line ends its text), with white space as the C locale defines it.
#ifndef HARMONODE_MDX_MDXLINETEXT_H
#define HARMONODE_MDX_MDXLINETEXT_H

#include <cstring>
#include <string>
#include <string_view>

// The text of a line read by CTextFile: up to its first zero byte.
inline std::string_view MDXLineText(const std::string& strLine)
{
    const void* pZero = std::memchr(strLine.data(), '\0', strLine.size());
    const std::size_t nLength =
        pZero == nullptr
            ? strLine.size()
            : static_cast<std::size_t>(static_cast<const char*>(pZero) - strLine.data());
    return std::string_view(strLine.data(), nLength);
}

inline bool IsMDXSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The field without the white space at both ends.
inline std::string_view TrimMDXField(std::string_view field)
{
    while (!field.empty() && IsMDXSpace(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsMDXSpace(field.back())) field.remove_suffix(1);
    return field;
}

#endif

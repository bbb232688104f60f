// Character classes and letter case as the C locale defines them, whatever locale the host
// process has set: file names, MDX keys and numbers are read the same way everywhere.
#ifndef HARMONODE_PLATFORM_CCHARACTERS_H
#define HARMONODE_PLATFORM_CCHARACTERS_H

// Blank, or one of tab, line feed, vertical tab, form feed, carriage return (9 to 13).
inline bool IsCSpace(char c)
{
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

inline bool IsCDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline char ToLowerC(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char ToUpperC(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

#endif

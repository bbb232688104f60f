// Numbers in data and header fields, converted as the C library's atof and atoi convert in
// the standard C locale, whatever locale the host process has set (a host running with a
// comma as decimal mark still reads "1.5" as 1.5).
//
// AtofC takes white space (blank, tab, line feed, vertical tab, form feed, carriage
// return) at the front, an optional sign, then the longest prefix that forms a decimal or
// hexadecimal number, an infinity or a NaN, and gives 0 when there is none. It goes one of
// two ways, both exposed so that tests and fuzz targets can check they agree bit for bit:
// std::from_chars for a plain decimal number (the common case, fast and locale-free), a
// C-locale strtod for every other form.
#ifndef HARMONODE_PLATFORM_NUMBERCONVERSION_H
#define HARMONODE_PLATFORM_NUMBERCONVERSION_H

#include <cstdint>

// atof of the text [pBegin, pEnd), which need not be zero-terminated. *ppStop (when given)
// is set past the last character that belongs to the number (pBegin when there is none).
double AtofC(const char* pBegin, const char* pEnd, const char** ppStop = nullptr);

// The decimal way: true with *pdValue set when the text is a decimal number that
// std::from_chars converts exactly as strtod would (no hexadecimal, infinity or NaN form,
// not beyond the range of a double); false when the other way must be taken. *ppStop (when
// given) is set past the last character that belongs to the number.
bool AtofFromChars(const char* pBegin, const char* pEnd, double* pdValue,
                   const char** ppStop = nullptr) noexcept;

// The other way: strtod in the C locale on a zero-terminated copy of the text. Raises
// CMemoryException when a copy of a very long text cannot be had.
double AtofStrtodC(const char* pBegin, const char* pEnd);

// atoi of the text [pBegin, pEnd) into an unsigned 32-bit count: white space at the front,
// an optional plus sign, the digits up to the first other character (0 when there are
// none). False for a minus sign, or a value above 4294967295. *ppStop (when given) is set
// past the last digit read when the count is read.
bool AtoiCount(const char* pBegin, const char* pEnd, std::uint32_t* pnValue,
               const char** ppStop = nullptr) noexcept;

// The forms a C99 strtod knows beyond decimal numbers, for runtimes whose strtod lacks
// them: at szText (white space and sign already taken), a hexadecimal number ("0x1.8p3",
// correctly rounded), an infinity ("inf", "infinity") or a NaN ("nan", "nan(n-chars)",
// whose chars give the payload as strtoull with base 0 would). True with *pdValue (signed
// by bNegative) and *ppEnd set past the form; false when szText holds none of them.
bool StrtodNonDecimal(const char* szText, bool bNegative, double* pdValue,
                      const char** ppEnd) noexcept;

#endif

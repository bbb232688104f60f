/*
 * Converts a bounded piece of text to a double or an unsigned count. AtofC first tries
 * AtofFromChars, which works on the range in place, and when that declines turns to StrtodOfCopy,
 * which makes the zero-terminated copy that strtod needs. The C locale object handed to strtod is
 * created on first use and then shared by later calls.
 */
#include "platform/NumberConversion.h"

#include "platform/CCharacters.h"

#include "platform/Exceptions.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include <locale.h>

namespace {

const char* SkipSpace(const char* p, const char* pEnd)
{
    while (p != pEnd && IsCSpace(*p)) ++p;
    return p;
}

#ifdef _WIN32
_locale_t CLocale()
{
    static const _locale_t hLocale = _create_locale(LC_ALL, "C");
    return hLocale;
}

// The runtime's _strtod_l knows decimal numbers only; the other C99 forms are ours.
// *ppEnd: past the number (szText when there is none).
double StrtodInCLocale(const char* szText, char** ppEnd)
{
    const char* p = szText;
    while (IsCSpace(*p)) ++p;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    double dValue = 0.0;
    const char* pAfter = nullptr;
    // Space and sign are taken here only to look for the other forms; when none is found,
    // _strtod_l starts again from szText and reads them itself.
    if (StrtodNonDecimal(p, bNegative, &dValue, &pAfter)) {
        *ppEnd = const_cast<char*>(pAfter);
        return dValue;
    }
    const _locale_t hLocale = CLocale();
    return hLocale != nullptr ? _strtod_l(szText, ppEnd, hLocale) : std::strtod(szText, ppEnd);
}
#else
locale_t CLocale()
{
    static const locale_t hLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return hLocale;
}

// *ppEnd: past the number (szText when there is none).
double StrtodInCLocale(const char* szText, char** ppEnd)
{
    const locale_t hLocale = CLocale();
    return hLocale != static_cast<locale_t>(nullptr) ? strtod_l(szText, ppEnd, hLocale)
                                                     : std::strtod(szText, ppEnd);
}
#endif

}  // namespace

bool AtofFromChars(const char* pBegin, const char* pEnd, double* pdValue,
                   const char** ppStop) noexcept
{
    const char* p = SkipSpace(pBegin, pEnd);
    // from_chars takes a minus sign itself but no plus sign.
    const char* pNumber = p;
    if (p != pEnd && *p == '+') {
        pNumber = ++p;
    } else if (p != pEnd && *p == '-') {
        ++p;
    }
    // from_chars would accept "inf" and "nan", and after a skipped plus also a minus, reading
    // "+-5" as -5. Asking for a digit or a point sends these to strtod.
    if (p == pEnd || !(IsCDigit(*p) || *p == '.')) return false;
    // from_chars would read "0x10" as 0 and stop at the x, where strtod gives 16.
    if (*p == '0' && pEnd - p > 1 && (p[1] == 'x' || p[1] == 'X')) return false;
    double dValue = 0.0;
    const std::from_chars_result result = std::from_chars(pNumber, pEnd, dValue);
    // Covers a value out of range, such as "1e999", and a lone point with no digits; *pdValue is
    // still unwritten.
    if (result.ec != std::errc()) return false;
    *pdValue = dValue;
    if (ppStop != nullptr) *ppStop = result.ptr;
    return true;
}

namespace {

// strtod on a zero-terminated copy; *ppStop (when given) past the number in the text.
double StrtodOfCopy(const char* pBegin, const char* pEnd, const char** ppStop)
{
    const std::size_t nLength = static_cast<std::size_t>(pEnd - pBegin);
    char* pAfter = nullptr;
    double dValue = 0.0;
    char szShort[128];
    // Up to 127 characters fit beside the zero, which avoids an allocation for them.
    if (nLength < sizeof szShort) {
        std::memcpy(szShort, pBegin, nLength);
        szShort[nLength] = '\0';
        dValue = StrtodInCLocale(szShort, &pAfter);
        // The stop pointer lies in the copy, so its offset is carried over to the caller's text.
        if (ppStop != nullptr) *ppStop = pBegin + (pAfter - szShort);
        return dValue;
    }
    try {
        const std::string strLong(pBegin, nLength);
        dValue = StrtodInCLocale(strLong.c_str(), &pAfter);
        if (ppStop != nullptr) *ppStop = pBegin + (pAfter - strLong.c_str());
        return dValue;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

}  // namespace

double AtofStrtodC(const char* pBegin, const char* pEnd)
{
    return StrtodOfCopy(pBegin, pEnd, nullptr);
}

double AtofC(const char* pBegin, const char* pEnd, const char** ppStop)
{
    double dValue = 0.0;
    if (AtofFromChars(pBegin, pEnd, &dValue, ppStop)) return dValue;
    return StrtodOfCopy(pBegin, pEnd, ppStop);
}

bool AtoiCount(const char* pBegin, const char* pEnd, std::uint32_t* pnValue,
               const char** ppStop) noexcept
{
    const char* p = SkipSpace(pBegin, pEnd);
    if (p != pEnd && *p == '-') return false;
    if (p != pEnd && *p == '+') ++p;
    std::uint64_t nValue = 0;
    for (; p != pEnd && IsCDigit(*p); ++p) {
        nValue = nValue * 10 + static_cast<std::uint64_t>(*p - '0');
        // Checked after each digit, so nValue is at most 4294967295 before the next step, and ten
        // times that plus 9 fits in 64 bits. 4294967296 is refused at its tenth digit.
        if (nValue > 0xFFFFFFFFu) return false;
    }
    *pnValue = static_cast<std::uint32_t>(nValue);
    if (ppStop != nullptr) *ppStop = p;
    return true;
}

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
double StrtodInCLocale(const char* szText)
{
    const char* p = szText;
    while (IsCSpace(*p)) ++p;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    double dValue = 0.0;
    const char* pAfter = nullptr;
    if (StrtodNonDecimal(p, bNegative, &dValue, &pAfter)) return dValue;
    const _locale_t hLocale = CLocale();
    return hLocale != nullptr ? _strtod_l(szText, nullptr, hLocale) : std::strtod(szText, nullptr);
}
#else
locale_t CLocale()
{
    static const locale_t hLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return hLocale;
}

double StrtodInCLocale(const char* szText)
{
    const locale_t hLocale = CLocale();
    return hLocale != static_cast<locale_t>(nullptr) ? strtod_l(szText, nullptr, hLocale)
                                                     : std::strtod(szText, nullptr);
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
    if (p == pEnd || !(IsCDigit(*p) || *p == '.')) return false;
    if (*p == '0' && pEnd - p > 1 && (p[1] == 'x' || p[1] == 'X')) return false;
    double dValue = 0.0;
    const std::from_chars_result result = std::from_chars(pNumber, pEnd, dValue);
    if (result.ec != std::errc()) return false;
    *pdValue = dValue;
    if (ppStop != nullptr) *ppStop = result.ptr;
    return true;
}

double AtofStrtodC(const char* pBegin, const char* pEnd)
{
    const std::size_t nLength = static_cast<std::size_t>(pEnd - pBegin);
    char szShort[128];
    if (nLength < sizeof szShort) {
        std::memcpy(szShort, pBegin, nLength);
        szShort[nLength] = '\0';
        return StrtodInCLocale(szShort);
    }
    try {
        const std::string strLong(pBegin, nLength);
        return StrtodInCLocale(strLong.c_str());
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

double AtofC(const char* pBegin, const char* pEnd)
{
    double dValue = 0.0;
    if (AtofFromChars(pBegin, pEnd, &dValue)) return dValue;
    return AtofStrtodC(pBegin, pEnd);
}

bool AtoiCount(const char* pBegin, const char* pEnd, std::uint32_t* pnValue) noexcept
{
    const char* p = SkipSpace(pBegin, pEnd);
    if (p != pEnd && *p == '-') return false;
    if (p != pEnd && *p == '+') ++p;
    std::uint64_t nValue = 0;
    for (; p != pEnd && IsCDigit(*p); ++p) {
        nValue = nValue * 10 + static_cast<std::uint64_t>(*p - '0');
        if (nValue > 0xFFFFFFFFu) return false;
    }
    *pnValue = static_cast<std::uint32_t>(nValue);
    return true;
}

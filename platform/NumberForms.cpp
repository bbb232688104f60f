// The hexadecimal, infinity and NaN forms of strtod, for runtimes whose strtod lacks them.
// They follow C99 and give the same bits as the GNU C library (a NaN's payload included).
#include "platform/NumberConversion.h"

#include "platform/CCharacters.h"

#include <cstring>
#include <limits>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// True when szText starts with szWord (lower case), in any case.
bool StartsWithWord(const char* szText, const char* szWord)
{
    for (; *szWord != '\0'; ++szText, ++szWord) {
        if (ToLowerC(*szText) != *szWord) return false;
    }
    return true;
}

double Signed(double dValue, bool bNegative)
{
    return bNegative ? -dValue : dValue;
}

double FromBits(std::uint64_t nBits)
{
    double dValue;
    std::memcpy(&dValue, &nBits, sizeof dValue);
    return dValue;
}

// m * 2^nExponent, m nonzero, with bSticky telling that nonzero digits followed the ones in
// m, rounded to the nearest double, ties to even, subnormals and overflow included.
double ScaleRounded(std::uint64_t m, long long nExponent, bool bSticky)
{
    while ((m & (std::uint64_t{1} << 63)) == 0) {
        m <<= 1;
        --nExponent;
    }
    long long nTop = nExponent + 63;  // the value lies in [2^nTop, 2^(nTop+1))
    if (nTop > 1023) return std::numeric_limits<double>::infinity();
    long long nShift = 11;  // 53 significant bits kept
    if (nTop < -1022) nShift += -1022 - nTop;
    if (nShift > 64) return 0.0;  // below half the smallest subnormal
    std::uint64_t nKept = nShift == 64 ? 0 : m >> nShift;
    const std::uint64_t nRest = nShift == 64 ? m : m & ((std::uint64_t{1} << nShift) - 1);
    const std::uint64_t nHalf = std::uint64_t{1} << (nShift - 1);
    if (nRest > nHalf || (nRest == nHalf && (bSticky || (nKept & 1) != 0))) ++nKept;
    if (nTop < -1022) return FromBits(nKept);  // a carry into bit 52 makes it normal
    if (nKept == (std::uint64_t{1} << 53)) {
        nKept >>= 1;
        if (++nTop > 1023) return std::numeric_limits<double>::infinity();
    }
    const std::uint64_t nBiased = static_cast<std::uint64_t>(nTop + 1023);
    return FromBits((nBiased << 52) | (nKept & ((std::uint64_t{1} << 52) - 1)));
}

// "0x" already seen at p - 2. False when no hexadecimal digit follows.
bool ParseHex(const char* p, double* pdValue, const char** ppEnd)
{
    std::uint64_t m = 0;
    long long nExponent = 0;
    bool bSticky = false;
    bool bDigits = false;
    bool bPoint = false;
    for (;; ++p) {
        if (*p == '.' && !bPoint) {
            bPoint = true;
            continue;
        }
        const int nDigit = HexValue(*p);
        if (nDigit < 0) break;
        bDigits = true;
        if (m < (std::uint64_t{1} << 60)) {
            m = m * 16 + static_cast<std::uint64_t>(nDigit);
            if (bPoint) nExponent -= 4;
        } else {
            bSticky = bSticky || nDigit != 0;
            if (!bPoint) nExponent += 4;
        }
    }
    if (!bDigits) return false;
    if (*p == 'p' || *p == 'P') {
        const char* q = p + 1;
        const bool bNegative = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        if (*q >= '0' && *q <= '9') {
            long long nPower = 0;
            for (; *q >= '0' && *q <= '9'; ++q) {
                if (nPower < 100000) nPower = nPower * 10 + (*q - '0');
            }
            nExponent += bNegative ? -nPower : nPower;
            p = q;
        }
    }
    *ppEnd = p;
    *pdValue = m == 0 ? 0.0 : ScaleRounded(m, nExponent, bSticky);
    return true;
}

bool IsNanChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The payload of "nan(chars)": the chars read as strtoull with base 0 reads them, when all
// of them form that number; otherwise 0.
std::uint64_t NanPayload(const char* pBegin, const char* pEnd)
{
    int nBase = 10;
    const char* p = pBegin;
    if (pEnd - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexValue(p[2]) >= 0) {
        nBase = 16;
        p += 2;
    } else if (p != pEnd && *p == '0') {
        nBase = 8;
    }
    if (p == pEnd) return 0;
    std::uint64_t nValue = 0;
    bool bOverflow = false;
    for (; p != pEnd; ++p) {
        const int nDigit = HexValue(*p);
        if (nDigit < 0 || nDigit >= nBase) return 0;
        const auto nDigitValue = static_cast<std::uint64_t>(nDigit);
        const std::uint64_t nMax = std::numeric_limits<std::uint64_t>::max();
        if (nValue > (nMax - nDigitValue) / static_cast<std::uint64_t>(nBase)) bOverflow = true;
        nValue = nValue * static_cast<std::uint64_t>(nBase) + nDigitValue;
    }
    return bOverflow ? std::numeric_limits<std::uint64_t>::max() : nValue;
}

}  // namespace

bool StrtodNonDecimal(const char* szText, bool bNegative, double* pdValue,
                      const char** ppEnd) noexcept
{
    const char* p = szText;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        double dValue = 0.0;
        if (!ParseHex(p + 2, &dValue, ppEnd)) {
            // Only the "0" forms a number.
            dValue = 0.0;
            *ppEnd = p + 1;
        }
        *pdValue = Signed(dValue, bNegative);
        return true;
    }
    if (StartsWithWord(p, "inf")) {
        *ppEnd = p + (StartsWithWord(p, "infinity") ? 8 : 3);
        *pdValue = Signed(std::numeric_limits<double>::infinity(), bNegative);
        return true;
    }
    if (StartsWithWord(p, "nan")) {
        p += 3;
        std::uint64_t nPayload = 0;
        if (*p == '(') {
            const char* q = p + 1;
            while (IsNanChar(*q)) ++q;
            if (*q == ')') {
                nPayload = NanPayload(p + 1, q);
                p = q + 1;
            }
        }
        const std::uint64_t nQuietNaN = 0x7FF8000000000000u;
        const std::uint64_t nPayloadBits = nPayload & ((std::uint64_t{1} << 51) - 1);
        *pdValue = FromBits(nQuietNaN | nPayloadBits | (bNegative ? std::uint64_t{1} << 63 : 0));
        *ppEnd = p;
        return true;
    }
    return false;
}

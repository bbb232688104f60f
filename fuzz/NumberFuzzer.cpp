// fuzz_number: the input is the text of a data field or a header count.
//
// Oracle, on every input, with a comma as the process's decimal mark where the de_DE.UTF-8
// locale exists: the fast decimal way (std::from_chars), where it takes the text, gives the
// same bits as the C-locale strtod way; AtofC gives the bits of the C library's own strtod
// in the C locale; the stand-in for strtod's hexadecimal, infinity and NaN forms agrees with
// the C library's on value bits and on where the form ends; a header count is what strtoull
// reads, refused for a minus sign or a value beyond 32 bits.
#include "fuzz/FuzzSupport.h"
#include "platform/NumberConversion.h"

#include <locale.h>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

locale_t g_c_locale;

std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void check_count(const std::string& text, const char* begin, const char* end)
{
    std::uint32_t count = 0;
    const char* stop = nullptr;
    const bool accepted = AtoiCount(begin, end, &count, &stop);

    const char* digits = text.c_str();
    while (is_c_space(*digits)) ++digits;
    if (*digits == '-') {
        FUZZ_EXPECT(!accepted);
        return;
    }
    errno = 0;
    char* expected_stop = nullptr;
    const unsigned long long expected = strtoull_l(text.c_str(), &expected_stop, 10, g_c_locale);
    const bool fits = errno != ERANGE && expected <= 0xFFFFFFFFull;
    FUZZ_EXPECT(accepted == fits);
    if (fits) {
        FUZZ_EXPECT(count == expected);
        // No digits: strtoull leaves its end at the start, the count after white space
        // and sign; with digits both end after the last one.
        if (expected_stop != text.c_str())
            FUZZ_EXPECT(stop - begin == expected_stop - text.c_str());
    }
}

void check_non_decimal(const std::string& text)
{
    const char* form = text.c_str();
    while (is_c_space(*form)) ++form;
    const bool negative = *form == '-';
    if (*form == '-' || *form == '+') ++form;

    double value = 0.0;
    const char* form_end = nullptr;
    if (!StrtodNonDecimal(form, negative, &value, &form_end)) return;
    char* expected_end = nullptr;
    const double expected = strtod_l(text.c_str(), &expected_end, g_c_locale);
    FUZZ_EXPECT(bits_of(value) == bits_of(expected));
    FUZZ_EXPECT(form_end == expected_end);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    limit_allocations();
    g_c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (g_c_locale == static_cast<locale_t>(0)) std::abort();
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    const char* end = begin + size;
    // The C library reads up to the first zero byte; so does the copy the strtod way makes.
    const std::string text(begin, size);

    const double by_strtod = AtofStrtodC(begin, end);
    const char* stop = nullptr;
    FUZZ_EXPECT(bits_of(AtofC(begin, end, &stop)) == bits_of(by_strtod));
    char* expected_stop = nullptr;
    FUZZ_EXPECT(bits_of(strtod_l(text.c_str(), &expected_stop, g_c_locale)) == bits_of(by_strtod));
    // Where the number ends, which tells a field that is entirely a number.
    FUZZ_EXPECT(stop - begin == expected_stop - text.c_str());
    double by_from_chars = 0.0;
    if (AtofFromChars(begin, end, &by_from_chars)) {
        FUZZ_EXPECT(bits_of(by_from_chars) == bits_of(by_strtod));
    }

    check_non_decimal(text);
    check_count(text, begin, end);
    return 0;
}

// Number conversion as atof and atoi convert in the C locale: the two ways of AtofC agree
// bit for bit on tricky inputs, the forms beyond decimal numbers, counts, and a process
// whose locale has a comma as decimal mark.
#include "platform/NumberConversion.h"
#include "tests/support/Bits.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/RequireTool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Results are compared as bits because == would take -0 for 0 and would find a NaN unequal to
// itself.
struct NumberCase {
    std::string text;
    std::uint64_t expected_bits;  // what the C library's strtod gives in the C locale
};

// Makes a text fit for a failure message: the rows with hundreds of digits are cut after 40
// characters, and the quotes keep an empty or blank text visible.
std::string printable(const std::string& text)
{
    std::string out = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    for (char& c : out) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // replaced as control characters too.
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return "\"" + out + "\"";
}

// The table is built at the first call and shared with the comma locale test, so a new row is
// checked under both locales.
const std::vector<NumberCase>& number_cases()
{
    // Conversion stops at the longest valid start: "1e+" is 1, and "-0x" is the -0 before the x.
    // Ties go to the even neighbour: 9007199254740993 is 2^53 + 1 and becomes 2^53, and
    // 0x1.8p-1074, one and a half times the smallest double, becomes two of them. An exponent
    // cannot be judged without its digits: 700 zeros after the point, then 1e700, is 0.1.
    static const std::vector<NumberCase> cases = {
        {"1.5", 0x3ff8000000000000u},
        {"  -2.25e3", 0xc0a1940000000000u},
        {"+1.5", 0x3ff8000000000000u},
        {"+.5e1", 0x4014000000000000u},
        {"+-1", 0x0000000000000000u},
        {"- 1", 0x0000000000000000u},
        {"-", 0x0000000000000000u},
        {".", 0x0000000000000000u},
        {"1e", 0x3ff0000000000000u},
        {"1e+", 0x3ff0000000000000u},
        {"1e+5x", 0x40f86a0000000000u},
        {".5", 0x3fe0000000000000u},
        {"5.", 0x4014000000000000u},
        {"-0", 0x8000000000000000u},
        {"0x1p3", 0x4020000000000000u},
        {"0x1.8p1", 0x4008000000000000u},
        {"-0x", 0x8000000000000000u},
        {"0x", 0x0000000000000000u},
        {"0x.8", 0x3fe0000000000000u},
        {"0x1p", 0x3ff0000000000000u},
        {"0X1P-1074", 0x0000000000000001u},
        {"0x1p-1075", 0x0000000000000000u},
        {"0x1.8p-1074", 0x0000000000000002u},
        {"0x1.fffffffffffff8p1023", 0x7ff0000000000000u},
        {"0x1.fffffffffffff7p1023", 0x7fefffffffffffffu},
        {"0x123456789abcdef0123p-4", 0x44323456789abcdfu},
        {"inf", 0x7ff0000000000000u},
        {"-Infinity", 0xfff0000000000000u},
        {"infinit", 0x7ff0000000000000u},
        {"nan", 0x7ff8000000000000u},
        {"-nan", 0xfff8000000000000u},
        {"nan(0x123)", 0x7ff8000000000123u},
        {"nan(123)", 0x7ff800000000007bu},
        {"nan(abc)", 0x7ff8000000000000u},
        {"1e400", 0x7ff0000000000000u},
        {"-1e400", 0xfff0000000000000u},
        {"1e-400", 0x0000000000000000u},
        {"4.9e-324", 0x0000000000000001u},
        {"5e-324", 0x0000000000000001u},
        {"2.4703282292062327e-324", 0x0000000000000000u},
        {"2.4703282292062328e-324", 0x0000000000000001u},
        {"1,5", 0x3ff0000000000000u},
        {"abc", 0x0000000000000000u},
        {"", 0x0000000000000000u},
        {"  ", 0x0000000000000000u},
        {"\t\n\v\f\r 7", 0x401c000000000000u},
        {"0.1", 0x3fb999999999999au},
        {"9007199254740993", 0x4340000000000000u},
        {"1.7976931348623157e308", 0x7fefffffffffffffu},
        {"1.7976931348623158e308", 0x7fefffffffffffffu},
        {"1.7976931348623159e308", 0x7ff0000000000000u},
        {"2.2250738585072011e-308", 0x000fffffffffffffu},
        {"2.2250738585072012e-308", 0x0010000000000000u},
        {"123456789012345678901234567890e-10", 0x43e56a95319d63e1u},
        {"1e-5_", 0x3ee4f8b588e368f1u},
        // Halfway between 1 and the next double, and just above it.
        {"1.00000000000000011102230246251565404236316680908203125", 0x3ff0000000000000u},
        {"1.00000000000000011102230246251565404236316680908203126", 0x3ff0000000000001u},
        {"0." + std::string(700, '0') + "1e700", 0x3fb999999999999au},
        {std::string(400, '9'), 0x7ff0000000000000u},
        // The field ends at its zero byte, as the C library's text does.
        {std::string("1.5\0"
                     "e5",
                     6),
         0x3ff8000000000000u},
    };
    return cases;
}

TEST(NumberConversion, BothWaysGiveTheBitsOfTheCLibrary)
{
    for (const NumberCase& c : number_cases()) {
        const char* begin = c.text.data();
        // The end comes from the string's size, not from a search for a zero byte, so the row with
        // a zero byte inside passes all 6 bytes and the conversion itself has to stop after "1.5".
        const char* end = begin + c.text.size();
        EXPECT_EQ(bits(AtofC(begin, end)), c.expected_bits) << printable(c.text);
        EXPECT_EQ(bits(AtofStrtodC(begin, end)), c.expected_bits) << printable(c.text);
        double by_from_chars = 0.0;
        // This way may decline a text by returning false, which is no failure here; a value it
        // does accept must have the same bits as the others.
        if (AtofFromChars(begin, end, &by_from_chars)) {
            EXPECT_EQ(bits(by_from_chars), c.expected_bits) << printable(c.text);
        }
    }
}

TEST(NumberConversion, PlainDecimalsTakeTheFromCharsWay)
{
    for (const char* text : {"1.5", "-2.25e3", "+1.5", ".5", "5.", "0.1", "1e400"}) {
        double value = 0.0;
        const bool taken = AtofFromChars(text, text + std::strlen(text), &value);
        // 1e400 is plain in form but too large for a double, so this way declines it and leaves
        // the infinity to the other one.
        EXPECT_EQ(taken, std::strcmp(text, "1e400") != 0) << text;
    }
    // These are declined even where the result would simply be 0, as for "abc" or a lone sign, so
    // a false return means no more than that another way must decide.
    for (const char* text : {"0x1p3", "inf", "nan", "+-1", "abc", "", "-"}) {
        double value = 0.0;
        EXPECT_FALSE(AtofFromChars(text, text + std::strlen(text), &value)) << text;
    }
}

// The caller has already taken off white space and sign, so the sign comes as a flag and consumed
// counts from the first character of text.
struct FormCase {
    const char* text;  // after white space and sign
    bool negative;
    bool recognised;
    std::uint64_t expected_bits;
    int consumed;
};

TEST(NumberConversion, ForeignFormsEndWhereTheCLibraryEndsThem)
{
    // An unfinished tail is given back: "0x" consumes just the 0, "0x1p+" stops after 3
    // characters, and "nan(12" after the word. A number in the brackets goes into the low bits of
    // the NaN, with the base read from its prefix: 017 is octal, so 15. 0x8000000000000 is the bit
    // that a quiet NaN has set anyway, hence the plain NaN. An exponent too large to store must
    // still leave a zero mantissa zero.
    const FormCase cases[] = {
        {"0x1.8p1", false, true, 0x4008000000000000u, 7},
        {"0x1.8p1", true, true, 0xc008000000000000u, 7},
        {"0x", false, true, 0x0000000000000000u, 1},
        {"0xg", true, true, 0x8000000000000000u, 1},
        {"0x1p+", false, true, 0x3ff0000000000000u, 3},
        {"0x1P-2z", false, true, 0x3fd0000000000000u, 6},
        {"0x0p99999999999", false, true, 0x0000000000000000u, 15},
        {"0x1p99999999999", false, true, 0x7ff0000000000000u, 15},
        {"0x1p-99999999999", false, true, 0x0000000000000000u, 16},
        {"INFINITY", false, true, 0x7ff0000000000000u, 8},
        {"infx", true, true, 0xfff0000000000000u, 3},
        {"nan(0x7)", false, true, 0x7ff8000000000007u, 8},
        {"nan(017)", false, true, 0x7ff800000000000fu, 8},
        {"nan(0x8000000000000)", false, true, 0x7ff8000000000000u, 20},
        {"nan(0xfffffffffffff)", false, true, 0x7fffffffffffffffu, 20},
        {"nan(99999999999999999999999)", false, true, 0x7fffffffffffffffu, 28},
        {"nan(1_2)", false, true, 0x7ff8000000000000u, 8},
        {"nan(-1)", false, true, 0x7ff8000000000000u, 3},
        {"nan(12", false, true, 0x7ff8000000000000u, 3},
        {"NaN()", true, true, 0xfff8000000000000u, 5},
        {"1.5", false, false, 0, 0},
        {"in", false, false, 0, 0},
        {"na", false, false, 0, 0},
    };
    for (const FormCase& c : cases) {
        double value = 0.0;
        const char* end = nullptr;
        ASSERT_EQ(StrtodNonDecimal(c.text, c.negative, &value, &end), c.recognised) << c.text;
        // For a form that is not recognised, nothing is asked of value and end; the zeros in those
        // rows are fillers.
        if (!c.recognised) continue;
        EXPECT_EQ(bits(value), c.expected_bits) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
}

// The range is that of 32 bits without sign: 3000000000 is beyond a signed int but accepted,
// 4294967296 is 2^32 and refused. A minus before digits is refused even for -0, while "+-5" holds
// no number at all and counts as an accepted 0, like "abc".
TEST(NumberConversion, CountsReadAsAtoiIntoThirtyTwoBits)
{
    struct CountCase {
        const char* text;
        bool accepted;
        std::uint32_t expected;
    };
    const CountCase cases[] = {
        {"3", true, 3},
        {" \t12abc", true, 12},
        {"abc", true, 0},
        {"", true, 0},
        {"+7", true, 7},
        {"3000000000", true, 3000000000u},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, 0},
        {"99999999999999999999", false, 0},
        {"-1", false, 0},
        {"-0", false, 0},
        {" -5", false, 0},
        {"+-5", true, 0},
        {"0012", true, 12},
    };
    for (const CountCase& c : cases) {
        // The odd start value shows whether an accepted text really wrote its count; with 0 here,
        // the rows that expect 0 would pass without a write.
        std::uint32_t count = 12345;
        const bool accepted = AtoiCount(c.text, c.text + std::strlen(c.text), &count);
        EXPECT_EQ(accepted, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(count, c.expected) << c.text;
        }
    }
}

TEST(NumberConversion, KeepsThePointUnderACommaLocale)
{
    const CommaLocale locale;
    if (!locale.active()) HX_SKIP_OR_FAIL("the de_DE.UTF-8 locale is not installed");
    // Proves that the locale is in force for the C library; otherwise the loop below would pass
    // without testing anything.
    ASSERT_EQ(std::atof("1,5"), 1.5) << "the process reads a comma as decimal mark";
    for (const NumberCase& c : number_cases()) {
        const char* begin = c.text.data();
        // The row "1,5" matters most here: it must still give 1, although atof has just read 1.5
        // from the same text.
        EXPECT_EQ(bits(AtofC(begin, begin + c.text.size())), c.expected_bits) << printable(c.text);
        EXPECT_EQ(bits(AtofStrtodC(begin, begin + c.text.size())), c.expected_bits)
            << printable(c.text);
    }
}

}  // namespace

// One header line at a time: the key order, upper case, the value right after the key,
// counts read as atoi reads them, and the tests of each key.
#include "mdx/MDXHeader.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One line and the whole header expected after it. Fields that the line does not set must keep
// their starting values: type 'A', no channels, no rows and the separator ';'.
struct HeaderLineCase {
    const char* name;
    std::string line;
    eMDXHeaderLine expected;
    char type;
    std::uint32_t channels;
    std::uint32_t count;
    char separator;
};
HX_PRINTS_AS_NAME(HeaderLineCase)

class MDXHeaderLineTest : public ::testing::TestWithParam<HeaderLineCase> {};

TEST_P(MDXHeaderLineTest, ReadsTheLinesKey)
{
    const HeaderLineCase& c = GetParam();
    // A new header for each case, so its starting values show which fields the line left alone.
    CMDXHeader header;
    // The case is const, so the call gets a string of its own to work on.
    std::string line = c.line;
    EXPECT_EQ(ReadMDXHeaderLine(line, &header), c.expected);
    EXPECT_EQ(header.m_cType, c.type);
    EXPECT_EQ(header.m_nChannels, c.channels);
    EXPECT_EQ(header.m_nCount, c.count);
    EXPECT_EQ(header.m_cSeparator, c.separator);
    EXPECT_EQ(header.m_nDataOffset, 0u) << "the offset is the file's business";
}

constexpr eMDXHeaderLine kRead = MDX_HEADER_LINE_READ;

// A refused value is stored all the same: "TYP:=X" leaves 'X' and "DIM:=2" leaves 2. Negative
// counts and 4294967296 end as 0 and so fail the test of their key. One line sets one key, by the
// order of the tests and not by position: "LEN:=5 DIM:=4" sets 4 channels and no rows, and "END:=
// TYP:=8" is a type line. In ZeroByteEndsTheText the explicit length 7 keeps the zero byte and the
// ';' behind it in the string; the separator must become zero, not ';'.
INSTANTIATE_TEST_SUITE_P(
    Header, MDXHeaderLineTest,
    ::testing::Values(
        HeaderLineCase{"NoKey", "Fourier series of a square wave", kRead, 'A', 0, 0, ';'},
        HeaderLineCase{"LowerCaseType", "typ:=a", kRead, 'A', 0, 0, ';'},
        HeaderLineCase{"BinaryTypes", "TYP:=o", kRead, 'O', 0, 0, ';'},
        HeaderLineCase{"BlankIsTheType", "TYP:= A", MDX_HEADER_LINE_INVALID_TYPE, ' ', 0, 0, ';'},
        HeaderLineCase{"TypeAtEndIsZero", "TYP:=", MDX_HEADER_LINE_INVALID_TYPE, '\0', 0, 0, ';'},
        HeaderLineCase{"UnknownType", "TYP:=X", MDX_HEADER_LINE_INVALID_TYPE, 'X', 0, 0, ';'},
        HeaderLineCase{"Channels", "DIM:=3", kRead, 'A', 3, 0, ';'},
        HeaderLineCase{"TwoChannels", "DIM:=2", MDX_HEADER_LINE_TOO_FEW_CHANNELS, 'A', 2, 0, ';'},
        HeaderLineCase{"NegativeChannels", "DIM:=-5", MDX_HEADER_LINE_TOO_FEW_CHANNELS, 'A', 0, 0,
                       ';'},
        HeaderLineCase{"ChannelsBeyond32Bits", "DIM:=4294967296", MDX_HEADER_LINE_TOO_FEW_CHANNELS,
                       'A', 0, 0, ';'},
        HeaderLineCase{"ThreeBillionChannels", "DIM:=3000000000", kRead, 'A', 3000000000u, 0, ';'},
        HeaderLineCase{"RowsAfterBlank", "LEN:= 12abc", kRead, 'A', 0, 12, ';'},
        HeaderLineCase{"LettersAreNoRows", "LEN:=abc", MDX_HEADER_LINE_NO_DATA, 'A', 0, 0, ';'},
        HeaderLineCase{"NegativeRows", "LEN:=-1", MDX_HEADER_LINE_NO_DATA, 'A', 0, 0, ';'},
        HeaderLineCase{"MostRows", "LEN:=4294967295", kRead, 'A', 0, 4294967295u, ';'},
        HeaderLineCase{"DimBeforeLenOnOneLine", "LEN:=5 DIM:=4", kRead, 'A', 4, 0, ';'},
        HeaderLineCase{"KeyInTheMiddle", "rows LEN:=7 here", kRead, 'A', 0, 7, ';'},
        HeaderLineCase{"LetterSeparatorIsUpperCased", "sep:=x", kRead, 'A', 0, 0, 'X'},
        HeaderLineCase{"BlankSeparator", "SEP:= ", kRead, 'A', 0, 0, ' '},
        HeaderLineCase{"SeparatorAtEndIsZero", "SEP:=", kRead, 'A', 0, 0, '\0'},
        HeaderLineCase{"ZeroByteEndsTheText", std::string("SEP:=\0;", 7), kRead, 'A', 0, 0, '\0'},
        HeaderLineCase{"End", "end:= and more", MDX_HEADER_LINE_END, 'A', 0, 0, ';'},
        HeaderLineCase{"TypeBeforeEnd", "END:= TYP:=8", kRead, '8', 0, 0, ';'}),
    CaseName());

}  // namespace

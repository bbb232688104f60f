// binary4 holds each value as the nearest 4-byte float: a value that rounds beyond the
// largest float is refused (nothing written), a nonzero value below half the smallest
// subnormal becomes 0 and is counted apart from the values that merely lose digits.
#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/mdxtool/MdxWriteReport.h"
#include "hosts/program_kit/HostError.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

using mdxfiles::MdxFormat;
using mdxfiles::MdxWriteResult;
using mdxfiles::SeriesRow;
using mdxfiles::write_mdx;
using mdxtool::write_tool_output;
using program_kit::HostError;
using program_kit::kExitRunFailed;

namespace {

enum class Outcome { exact, rounded, zeroed, refused };

struct RangeCase {
    const char* name;
    double amplitude;  // of the second row; every other value is exact in 4 bytes
    Outcome outcome;
    float written;  // the 4-byte value in the file (not for refused)
};

// The case by its name in test names and messages.
void PrintTo(const RangeCase& c, std::ostream* out)
{
    *out << c.name;
}

const float kLargest = std::numeric_limits<float>::max();
const float kSmallest = std::numeric_limits<float>::denorm_min();  // 2^-149

const RangeCase kCases[] = {
    {"OneTenth", 0.1, Outcome::rounded, 0.1f},
    {"OneHalf", 0.5, Outcome::exact, 0.5f},
    {"BeyondTheLargest", 1e39, Outcome::refused, 0.0f},
    {"NegativeBeyondTheLargest", -1e39, Outcome::refused, 0.0f},
    // 2^128 - 2^103, half an ulp above the largest float, rounds (to even) to 2^128.
    {"HalfAnUlpAboveTheLargest", 0x1.ffffffp+127, Outcome::refused, 0.0f},
    // Just below it, and 3.4028235e38 (the largest float printed with 8 digits), round down
    // to the largest float.
    {"JustBelowHalfAnUlpAbove", std::nextafter(0x1.ffffffp+127, 0.0), Outcome::rounded, kLargest},
    {"LargestFloatPrinted", 3.4028235e38, Outcome::rounded, kLargest},
    {"BelowTheSmallestSubnormal", 1e-50, Outcome::zeroed, 0.0f},
    {"NegativeBelowTheSmallestSubnormal", -1e-50, Outcome::zeroed, -0.0f},
    // 2^-150, half the smallest subnormal, rounds (to even) to 0; 1e-45 to the subnormal.
    {"HalfTheSmallestSubnormal", 0x1p-150, Outcome::zeroed, 0.0f},
    {"NearTheSmallestSubnormal", 1e-45, Outcome::rounded, kSmallest},
};

class Binary4Range : public testing::TestWithParam<RangeCase> {};

TEST_P(Binary4Range, RefusesCountsOrRoundsTheValue)
{
    const RangeCase& c = GetParam();
    const TempDir dir;
    const std::string path = (dir.path() / "out.mdx").string();
    const std::vector<SeriesRow> rows = {{50, 1, 0}, {150, c.amplitude, 0.5}};
    if (c.outcome == Outcome::refused) {
        try {
            write_tool_output([&] { return write_mdx(path, rows, MdxFormat::binary4); });
            FAIL() << "written";
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitRunFailed);
            char value[32];
            std::snprintf(value, sizeof value, "%g", c.amplitude);
            EXPECT_EQ(std::string(error.what()),
                      path + ": row 2: the amplitude " + value +
                          " is beyond the range of a 4-byte float (binary4; largest "
                          "3.40282e+38); nothing is written");
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        // 8 bytes hold it.
        EXPECT_EQ(write_mdx(path, rows, MdxFormat::binary8).files.size(), 1u);
        return;
    }
    const MdxWriteResult written = write_mdx(path, rows, MdxFormat::binary4);
    EXPECT_TRUE(written.single_precision);
    EXPECT_EQ(written.values_written, 6u);
    EXPECT_EQ(written.values_rounded, c.outcome == Outcome::rounded ? 1u : 0u);
    EXPECT_EQ(written.values_zeroed, c.outcome == Outcome::zeroed ? 1u : 0u);
    if (c.outcome == Outcome::zeroed) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", c.amplitude);
        EXPECT_EQ(written.first_zeroed, std::string("row 2: the amplitude ") + value);
    }
    // The second row's amplitude: the fifth 4-byte value after the header.
    const std::string bytes = file_text(path);
    const std::string header = "TYP:=4\nDIM:=3\nLEN:=2\nEND:=\n";
    ASSERT_EQ(bytes.size(), header.size() + 6 * 4);
    float amplitude = 0.0f;
    std::memcpy(&amplitude, bytes.data() + header.size() + 4 * 4, 4);
    std::uint32_t bits = 0, expected_bits = 0;
    std::memcpy(&bits, &amplitude, 4);
    std::memcpy(&expected_bits, &c.written, 4);
    EXPECT_EQ(bits, expected_bits) << amplitude;
}

INSTANTIATE_TEST_SUITE_P(Values, Binary4Range, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RangeCase>& case_info) {
                             return std::string(case_info.param.name);
                         });

}  // namespace

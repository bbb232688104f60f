// The series' sine: correctly rounded (within one unit in the last place) at the arguments
// where an x87 fsin goes wrong - near multiples of pi and at the arguments of megahertz
// rows late in a run - and exactly so at pi. On Windows each of the system's C runtimes
// meets the same table, and the sine is ucrtbase.dll's where the system has one.
#include "platform/Sine.h"
#include "tests/support/Bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct SineCase {
    const char* name;
    double argument;
    double correctly_rounded;  // from a 3000-bit evaluation
    bool exact;                // else one unit in the last place may separate them
};

void PrintTo(const SineCase& c, std::ostream* out)
{
    *out << c.name;
}

// The two-pi products are the series' own arguments: f * 6.283185307179586 * t + phi, each
// step rounded, as they come out of the table's evaluation.
const std::vector<SineCase>& sine_cases()
{
    static const std::vector<SineCase> cases = {
        // fsin gives 1.2246063538223773e-16 here: its pi has 66 bits.
        {"Pi", std::numbers::pi, 1.2246467991473532e-16, true},
        {"TwoPi", 2.0 * std::numbers::pi, -2.4492935982947064e-16, false},
        {"HalfPi", std::numbers::pi / 2.0, 1.0, true},
        {"OneRadian", 1.0, 0.8414709848078965, false},
        {"Tiny", 1e-300, 1e-300, true},
        {"NegativeZero", -0.0, -0.0, true},
        // fsin is 9e-6 off relatively here.
        {"MegahertzRowAt1_2345s", 7756592.261713198, -1.1196315493807487e-09, false},
        {"MegahertzRowAt1000s", 6283185307.179586, -6.640282582905895e-08, false},
        {"MegahertzRowAt1000sWithPhase", 6283185307.879586, 0.6442174905679172, false},
        {"KilohertzRowAt1000s", 6283185.370011439, 0.06279051859805362, false},
        // Beyond 2^63 fsin does not reduce at all.
        {"TenToThe22", 1e22, -0.8522008497671888, false},
        {"LargestDouble", 1.7976931348623157e308, 0.004961954789184062, false},
    };
    return cases;
}

// How many doubles lie between two finite values of the same sign, counting one end.
std::uint64_t units_apart(double a, double b)
{
    const std::uint64_t x = bits(a) & 0x7fffffffffffffffu;
    const std::uint64_t y = bits(b) & 0x7fffffffffffffffu;
    return x > y ? x - y : y - x;
}

void expect_case(double (*sine)(double), const SineCase& c, const std::string& which)
{
    const double value = sine(c.argument);
    if (c.exact) {
        EXPECT_EQ(bits(value), bits(c.correctly_rounded))
            << which << ": " << value << " instead of " << c.correctly_rounded;
    } else {
        ASSERT_EQ(std::signbit(value), std::signbit(c.correctly_rounded)) << which << ": " << value;
        EXPECT_LE(units_apart(value, c.correctly_rounded), 1u)
            << which << ": " << value << " instead of " << c.correctly_rounded;
    }
}

class SineTest : public ::testing::TestWithParam<SineCase> {};

TEST_P(SineTest, IsCorrectlyRoundedWithinOneUnit)
{
    expect_case(&Sine, GetParam(), "Sine");
}

#ifdef _WIN32
TEST_P(SineTest, EachSystemRuntimeIsToo)
{
    if (const SineFunction ucrt = FindUcrtSine()) expect_case(ucrt, GetParam(), "ucrtbase.dll");
    expect_case(GetMsvcrtSine(), GetParam(), "msvcrt.dll");
}
#endif

INSTANTIATE_TEST_SUITE_P(Arguments, SineTest, ::testing::ValuesIn(sine_cases()),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(Sine, IsNaNForInfinityAndNaN)
{
    EXPECT_TRUE(std::isnan(Sine(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(Sine(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(Sine(std::numeric_limits<double>::quiet_NaN())));
}

#ifdef _WIN32
// ucrtbase.dll's results where the system has it (wine's and Windows 10's do), msvcrt.dll's
// otherwise, over arguments spread across many periods.
TEST(Sine, IsTheSystemRuntimes)
{
    const SineFunction ucrt = FindUcrtSine();
    const SineFunction runtime = ucrt != nullptr ? ucrt : GetMsvcrtSine();
    for (int i = 0; i < 2000; ++i) {
        const double argument = (i - 1000) * 12345.678901 + i * 1e-3;
        ASSERT_EQ(bits(Sine(argument)), bits(runtime(argument))) << argument;
    }
}
#endif

}  // namespace

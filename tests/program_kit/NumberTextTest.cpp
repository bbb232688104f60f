// The programs' number formats: what each gives, and that the data forms read back exactly.
#include "hosts/program_kit/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>

using program_kit::brief_text;
using program_kit::data_file_text;
using program_kit::round_trip_text;

namespace {

struct Formatted {
    double value;
    const char* round_trip;
    const char* data_file;
    const char* brief;
};

TEST(NumberText, EachFormOnTheSameValues)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Formatted cases[] = {
        {0.1, "0.1", "0.10000000000000001", "0.1"},
        {-324.27683791643955, "-324.27683791643955", "-324.27683791643955", "-324.277"},
        {0.0, "0", "0", "0"},
        {-0.0, "-0", "-0", "-0"},
        {1e-5, "1e-05", "1.0000000000000001e-05", "1e-05"},
        {123456789.0, "123456789", "123456789", "1.23457e+08"},
        {std::numbers::pi, "3.141592653589793", "3.1415926535897931", "3.14159"},
        {kInf, "inf", "inf", "inf"},
        {-kInf, "-inf", "-inf", "-inf"},
        {std::nan(""), "nan", "nan", "nan"},
        {-std::nan(""), "-nan", "-nan", "-nan"},
    };
    for (const Formatted& c : cases) {
        EXPECT_EQ(round_trip_text(c.value), c.round_trip) << c.data_file;
        EXPECT_EQ(data_file_text(c.value), c.data_file) << c.data_file;
        EXPECT_EQ(brief_text(c.value), c.brief) << c.data_file;
    }
}

TEST(NumberText, BriefTextTakesTheDigitsAFigureIsWorth)
{
    EXPECT_EQ(brief_text(49.97996497023871, 12), "49.9799649702");
    EXPECT_EQ(brief_text(-0.0800971550200001, 10), "-0.08009715502");
    EXPECT_EQ(brief_text(0.000628345, 3), "0.000628");
}

TEST(NumberText, DataFormsReadBackAsTheSameDouble)
{
    const double values[] = {0.1,     1.0 / 3.0,     5e-324, std::numeric_limits<double>::max(),
                             -2e-308, 6.02214076e23, 1e22,   std::nextafter(1.0, 2.0)};
    for (const double value : values) {
        EXPECT_EQ(std::strtod(round_trip_text(value).c_str(), nullptr), value) << value;
        EXPECT_EQ(std::strtod(data_file_text(value).c_str(), nullptr), value) << value;
        EXPECT_LE(round_trip_text(value).size(), data_file_text(value).size()) << value;
    }
}

}  // namespace

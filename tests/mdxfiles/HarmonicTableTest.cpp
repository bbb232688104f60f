// from-table's conversions on tables of known values: orders and frequencies, peak, RMS and
// percent magnitudes, degrees and radians against sine or cosine; and the tables it refuses.
#include "hosts/mdxfiles/HarmonicTable.h"
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/HostError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using mdxfiles::FirstColumn;
using mdxfiles::read_harmonic_table;
using mdxfiles::SeriesRow;
using mdxfiles::TableRequest;
using mdxfiles::TableResult;
using mdxtool::read_refusing;
using program_kit::HostError;
using program_kit::kExitUsage;

namespace {
const double kRootTwo = std::sqrt(2.0);

TableRequest request(std::optional<double> f0, std::optional<double> fundamental = {},
                     bool rms = false, bool percent = false, bool radians = false,
                     bool cosine = false)
{
    TableRequest r;
    r.f0 = f0;
    r.fundamental = fundamental;
    r.rms = rms;
    r.percent = percent;
    r.radians = radians;
    r.cosine = cosine;
    return r;
}

// A table without a header says what its first column holds by --orders or --frequencies.
TableRequest with_column(FirstColumn column, TableRequest r)
{
    r.first_column = column;
    return r;
}

struct ConversionCase {
    const char* name;
    std::string table;
    TableRequest request;
    std::vector<SeriesRow> rows;
};

class TableConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(TableConversion, GivesTheKnownRows)
{
    const ConversionCase& c = GetParam();
    const TableResult result = read_harmonic_table(c.table, "t.csv", c.request);
    ASSERT_EQ(result.rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(result.rows[i].frequency, c.rows[i].frequency) << "row " << i;
        EXPECT_NEAR(result.rows[i].amplitude, c.rows[i].amplitude,
                    1e-12 * std::fabs(c.rows[i].amplitude))
            << "row " << i;
        EXPECT_NEAR(result.rows[i].phase, c.rows[i].phase, 1e-14) << "row " << i;
        EXPECT_GT(result.rows[i].phase, -std::numbers::pi);
        EXPECT_LE(result.rows[i].phase, std::numbers::pi);
    }
}

INSTANTIATE_TEST_SUITE_P(
    KnownValues, TableConversion,
    testing::Values(
        ConversionCase{
            "OrdersPeakDegrees",
            "h,mag,phase\n1,325,0\n5,5,-45\n3,10,30\n",
            request(50.0),
            {{50, 325, 0}, {150, 10, std::numbers::pi / 6}, {250, 5, -std::numbers::pi / 4}}},
        ConversionCase{"RmsCosineRadiansWithDc",
                       "1 230 0\n0 5 0.3\n2 10 -3\n",
                       with_column(FirstColumn::orders, request(50.0, {}, true, false, true, true)),
                       {{0, 5, 0},
                        {50, 230 * kRootTwo, std::numbers::pi / 2},
                        {100, 10 * kRootTwo, -3 + std::numbers::pi / 2}}},
        ConversionCase{"PercentOfAGivenRmsFundamental",
                       "h;%;deg\n1;100;0\n3;4;180\n7;2.5;-190\n",
                       request(60.0, 100.0, true, true),
                       {{60, 100 * kRootTwo, 0},
                        {180, 4 * kRootTwo, std::numbers::pi},
                        {420, 2.5 * kRootTwo, std::numbers::pi * 170 / 180}}},
        ConversionCase{"PercentAgainstTheFundamentalsOwnRow",
                       "freq,mag,phase\n250,3,0\n50,230,10\n",
                       request({}, {}, false, true),
                       {{50, 230, std::numbers::pi * 10 / 180}, {250, 6.9, 0}}},
        ConversionCase{"FrequenciesWithoutHeader",
                       "50 1 0\n150 0.5 370\n",
                       with_column(FirstColumn::frequencies, request({})),
                       {{50, 1, 0}, {150, 0.5, std::numbers::pi * 10 / 180}}},
        ConversionCase{"ScaledToTheFundamental",
                       "1,1,0\n3,0.1,90\n",
                       with_column(FirstColumn::orders, request(50.0, 325.0)),
                       {{50, 325, 0}, {150, 32.5, std::numbers::pi / 2}}},
        ConversionCase{"CosineDegrees",
                       "order,magnitude,phase\n1,2,-90\n",
                       request(10.0, {}, false, false, false, true),
                       {{10, 2, 0}}}),
    [](const testing::TestParamInfo<ConversionCase>& case_info) {
        return std::string(case_info.param.name);
    });

struct RefusedTable {
    const char* name;
    std::string table;
    TableRequest request;
    const char* message;
};

class TableRefusal : public testing::TestWithParam<RefusedTable> {};

TEST_P(TableRefusal, OneMessageWithFileAndLine)
{
    const RefusedTable& c = GetParam();
    try {
        read_refusing([&] { return read_harmonic_table(c.table, "t.csv", c.request); });
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitUsage);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, TableRefusal,
    testing::Values(
        RefusedTable{"MissingColumn", "h,mag\n1,100\n3,5\n", request(50.0),
                     "t.csv:2: 2 columns, 3 are needed: order or frequency, magnitude, phase"},
        RefusedTable{"OrdersWithoutF0", "h,mag,phase\n1,100,0\n", request({}),
                     "t.csv: the table gives harmonic orders: --f0 HZ is needed"},
        RefusedTable{"OrderNotWhole", "n,mag,phase\n1,100,0\n2.5,1,0\n", request(50.0),
                     "t.csv:3: order 2.5 is not a whole number"},
        RefusedTable{"SameFrequencyTwice", "50,1,0\n150,1,0\n50,2,0\n",
                     with_column(FirstColumn::frequencies, request({})),
                     "t.csv:3: frequency 50 Hz again (first in line 1)"},
        RefusedTable{"NegativeMagnitude", "1,1,0\n3,-0.1,0\n",
                     with_column(FirstColumn::orders, request(50.0)),
                     "t.csv:2: negative magnitude -0.1"},
        RefusedTable{"PercentWithoutFundamental", "1,100,0\n3,5,0\n",
                     with_column(FirstColumn::orders, request(50.0, {}, false, true)),
                     "t.csv:1: the fundamental's row says 100 %: --fundamental-amplitude MAG gives "
                     "its amplitude"},
        RefusedTable{"NoFundamentalRow", "3,5,0\n5,2,0\n",
                     with_column(FirstColumn::orders, request(50.0, {}, false, true)),
                     "t.csv: no row at the fundamental 50 Hz to take percent or "
                     "--fundamental-amplitude against"},
        RefusedTable{"NaNPhase", "1,100,0\n3,5,nan\n",
                     with_column(FirstColumn::orders, request(50.0)),
                     "t.csv:2: field 3 is not a finite number: 'nan'"}),
    [](const testing::TestParamInfo<RefusedTable>& case_info) {
        return std::string(case_info.param.name);
    });

}  // namespace

// The COMTRADE reader on records written by the rules (ComtradeWriter.h): a known series
// fitted from each data format and revision, the scaling a*x+b and the primary and secondary
// sides, time stamps and several sample rates, missing values, and one table of what it
// refuses, each with the file and the line or sample in one message.
#include "hosts/mdxtool/RecordRefusal.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/spectrum/HarmonicFit.h"
#include "hosts/waveform/ComtradeRecord.h"
#include "tests/spectrum/KnownSeries.h"
#include "tests/support/CaseName.h"
#include "tests/waveform/ComtradeWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using mdxfiles::SeriesRow;
using mdxtool::read_refusing;
using program_kit::HostError;
using program_kit::kExitUsage;
using spectrum::fit_waveform;
using spectrum::FitRequest;
using spectrum::FitResult;
using waveform::comtrade_waveform;
using waveform::ComtradeDataFormat;
using waveform::ComtradeRecord;
using waveform::ComtradeScale;
using waveform::read_comtrade;
using waveform::Waveform;

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

ComtradeRecord read_plan(const ComtradePlan& plan, ComtradeScale wanted = ComtradeScale::secondary)
{
    return read_comtrade(comtrade_cfg_text(plan), "r.cfg", comtrade_dat_bytes(plan), "r.dat",
                         wanted);
}

// Samples of count channels at 1 kHz, channel c of sample n holding 10 n + c.
ComtradePlan counting_plan(ComtradeDataFormat format, std::size_t samples, std::size_t count = 1)
{
    ComtradePlan plan;
    plan.format = format;
    for (std::size_t c = 0; c < count; ++c) plan.channels.push_back({"ch" + std::to_string(c + 1)});
    plan.rates = {{1000.0, samples}};
    for (std::size_t n = 0; n < samples; ++n) {
        std::vector<double> row;
        for (std::size_t c = 0; c < count; ++c) {
            row.push_back(10.0 * static_cast<double>(n) + static_cast<double>(c));
        }
        plan.stored.push_back(row);
        plan.stamps.push_back(static_cast<std::uint32_t>(1000 * n));
    }
    return plan;
}

struct FormatCase {
    const char* name;
    ComtradeDataFormat format;
    int revision;
    double steps;                // the stored numbers' steps across the largest amplitude
    double amplitude_tolerance;  // times the largest amplitude
    double phase_tolerance;      // radians
};
HX_PRINTS_AS_NAME(FormatCase)

class ComtradeKnownSeries : public testing::TestWithParam<FormatCase> {};

// 50 Hz, DC and 7 harmonics, 128 samples per period over 10 periods, in the second of two
// analog channels and between digital channels; the fit takes f0 from the samples.
TEST_P(ComtradeKnownSeries, FittedFromEveryFormat)
{
    const FormatCase& c = GetParam();
    const std::vector<SeriesRow> truth = known_series(50.0, 7, 0.4);
    const std::size_t samples = 1280;
    const Waveform wave = sampled(truth, 0.0, 1.0 / 6400.0, samples);
    double largest = 0.0;
    for (const SeriesRow& row : truth) largest = std::max(largest, std::fabs(row.amplitude));
    const double a = c.format == ComtradeDataFormat::float32 ? 1.0 : 4.0 * largest / c.steps;
    const double b = 0.25;

    ComtradePlan plan;
    plan.revision = c.revision;
    plan.format = c.format;
    plan.channels = {{"Ia", 1.0, 0.0}, {"Va phase", a, b}};
    plan.digital = 17;  // two 16-bit words in the binary formats
    plan.rates = {{6400.0, samples}};
    plan.crlf = c.revision == 2013;
    const std::vector<double> stored = stored_numbers(wave.value, a, b, c.format);
    for (std::size_t n = 0; n < samples; ++n) {
        plan.stored.push_back({static_cast<double>(n % 7), stored[n]});
        plan.stamps.push_back(static_cast<std::uint32_t>(n * 156));
    }
    const ComtradeRecord record = read_plan(plan);
    EXPECT_TRUE(record.warnings.empty());
    ASSERT_EQ(record.time.size(), samples);
    EXPECT_EQ(record.time[640], 0.1);
    std::vector<std::string> warnings;
    const Waveform read = comtrade_waveform(record, "r.cfg", "va PHASE", warnings);
    EXPECT_EQ(read.value_name, "Va phase");
    EXPECT_TRUE(warnings.empty());

    FitRequest request;
    request.harmonics = 7;
    const FitResult fit = fit_waveform(read, request);
    EXPECT_NEAR(fit.f0, 50.0, 1e-8 * 50.0);
    ASSERT_EQ(fit.rows.size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) {
        EXPECT_NEAR(fit.rows[i].amplitude, truth[i].amplitude, c.amplitude_tolerance * largest)
            << "row " << i;
        if (truth[i].frequency > 0.0 && truth[i].amplitude > 1e-3 * largest) {
            EXPECT_NEAR(phase_difference(fit.rows[i].phase, truth[i].phase), 0.0, c.phase_tolerance)
                << "row " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ComtradeKnownSeries,
    testing::Values(FormatCase{"Ascii1999", ComtradeDataFormat::ascii, 1999, 1e9, 1e-8, 1e-5},
                    FormatCase{"Ascii1991", ComtradeDataFormat::ascii, 1991, 1e6, 1e-6, 1e-3},
                    FormatCase{"Binary16", ComtradeDataFormat::binary16, 1999, 6e4, 1e-4, 1e-2},
                    FormatCase{"Binary32", ComtradeDataFormat::binary32, 2013, 4e9, 1e-8, 1e-5},
                    FormatCase{"Float32", ComtradeDataFormat::float32, 2013, 0.0, 1e-6, 1e-3}),
    CaseName());

struct SideCase {
    const char* name;
    ComtradeChannelPlan channel;
    ComtradeScale wanted;
    double expected;  // the value of the stored number -200
};
HX_PRINTS_AS_NAME(SideCase)

// a*x+b on the side the .cfg names, turned by primary/secondary; the stored -200 in every
// binary width and in ASCII.
TEST(ComtradeScaling, AxPlusBOnEitherSide)
{
    const SideCase cases[] = {
        {"SecondaryAsSecondary", {"I", 0.5, 3.0, 400.0, 5.0, 'S'}, ComtradeScale::secondary, -97.0},
        {"SecondaryToPrimary", {"I", 0.5, 3.0, 400.0, 5.0, 's'}, ComtradeScale::primary, -7760.0},
        {"PrimaryToSecondary", {"V", 2.0, 0.0, 1000.0, 1.0, 'P'}, ComtradeScale::secondary, -0.4},
        {"PrimaryAsPrimary", {"V", 2.0, 0.0, 1000.0, 1.0, 'p'}, ComtradeScale::primary, -400.0},
        {"NoSideIn1991", {"V", 0.25, -1.0, 0.0, 0.0, 0}, ComtradeScale::secondary, -51.0},
    };
    for (const ComtradeDataFormat format :
         {ComtradeDataFormat::ascii, ComtradeDataFormat::binary16, ComtradeDataFormat::binary32,
          ComtradeDataFormat::float32}) {
        for (const SideCase& c : cases) {
            ComtradePlan plan = counting_plan(format, 4);
            plan.channels = {c.channel};
            plan.stored[2] = {-200.0};
            const ComtradeRecord record = read_plan(plan, c.wanted);
            EXPECT_DOUBLE_EQ(record.analog[0].values[2], c.expected)
                << c.name << " format " << static_cast<int>(format);
            EXPECT_EQ(record.analog[0].unit, "V");
            EXPECT_EQ(record.analog[0].phase, "A");
        }
    }
}

struct TimeCase {
    const char* name;
    std::vector<std::pair<double, std::uint64_t>> rates;
    double timemult;
    std::vector<std::uint32_t> stamps;
    std::vector<double> expected;  // seconds
    bool warned;                   // several rates
};
HX_PRINTS_AS_NAME(TimeCase)

TEST(ComtradeTimes, RatesOrTimeStamps)
{
    const TimeCase cases[] = {
        {"OneRate", {{4000.0, 5}}, 1.0, {9, 9, 9, 9, 9}, {0, 250e-6, 500e-6, 750e-6, 1e-3}, false},
        {"StampsInMicroseconds",
         {},
         1.0,
         {100, 350, 600, 1000, 1100},
         {1e-4, 3.5e-4, 6e-4, 1e-3, 1.1e-3},
         false},
        {"StampsTimesTimemult", {}, 2.5, {0, 4, 8, 12, 20}, {0, 1e-5, 2e-5, 3e-5, 5e-5}, false},
        {"SampZeroMeansStamps",
         {{0.0, 5}},
         1.0,
         {0, 1, 2, 4, 8},
         {0, 1e-6, 2e-6, 4e-6, 8e-6},
         false},
        {"TwoRatesPiecewise",
         {{1000.0, 3}, {500.0, 5}},
         1.0,
         {0, 0, 0, 0, 0},
         {0, 1e-3, 2e-3, 4e-3, 6e-3},
         true},
    };
    for (const ComtradeDataFormat format :
         {ComtradeDataFormat::ascii, ComtradeDataFormat::binary16}) {
        for (const TimeCase& c : cases) {
            ComtradePlan plan = counting_plan(format, 5);
            plan.revision = 2013;
            plan.rates = c.rates;
            plan.timemult = c.timemult;
            plan.stamps = c.stamps;
            const ComtradeRecord record = read_plan(plan);
            ASSERT_EQ(record.time.size(), c.expected.size()) << c.name;
            for (std::size_t n = 0; n < c.expected.size(); ++n) {
                EXPECT_DOUBLE_EQ(record.time[n], c.expected[n]) << c.name << " sample " << n + 1;
            }
            ASSERT_EQ(record.warnings.size(), c.warned ? 1u : 0u) << c.name;
            if (c.warned) {
                EXPECT_EQ(record.warnings[0],
                          "r.cfg:5: 2 sample rates (1000 Hz to sample 3, 500 Hz to sample 5): the "
                          "times are taken piecewise, not uniform");
            }
        }
    }
}

// The missing-value code of each format: the sample is left out of the channel's waveform,
// the other channels keep theirs.
TEST(ComtradeMissingValues, LeftOutWithAWarning)
{
    for (const ComtradeDataFormat format :
         {ComtradeDataFormat::ascii, ComtradeDataFormat::binary16, ComtradeDataFormat::binary32}) {
        ComtradePlan plan = counting_plan(format, 8, 2);
        plan.stored[2][1] = kMissing;
        plan.stored[5][1] = kMissing;
        const ComtradeRecord record = read_plan(plan);
        EXPECT_TRUE(std::isnan(record.analog[1].values[2]));
        std::vector<std::string> warnings;
        const Waveform first = comtrade_waveform(record, "r.cfg", "", warnings);
        EXPECT_EQ(first.value.size(), 8u);
        EXPECT_TRUE(warnings.empty());
        const Waveform second = comtrade_waveform(record, "r.cfg", "2", warnings);
        EXPECT_EQ(second.value, (std::vector<double>{1, 11, 31, 41, 61, 71}));
        EXPECT_EQ(second.time, (std::vector<double>{0, 1e-3, 3e-3, 4e-3, 6e-3, 7e-3}));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0],
                  "r.cfg: ch2: 2 samples missing (the first sample 3): left out, the others kept "
                  "at their times");
    }
}

TEST(ComtradeDataLength, LongerThanEndsampWarns)
{
    for (const ComtradeDataFormat format :
         {ComtradeDataFormat::ascii, ComtradeDataFormat::float32}) {
        ComtradePlan plan = counting_plan(format, 6);
        plan.rates = {{1000.0, 4}};
        const ComtradeRecord record = read_plan(plan);
        EXPECT_EQ(record.time.size(), 4u);
        ASSERT_EQ(record.warnings.size(), 1u);
        EXPECT_EQ(record.warnings[0],
                  "r.dat: 6 samples where r.cfg says 4 (endsamp): the 2 after "
                  "sample 4 are left out");
    }
}

struct BadRecord {
    const char* name;
    std::string cfg;
    std::string dat;
    const char* message;  // the whole message
    const char* column = "";
    ComtradeScale wanted = ComtradeScale::secondary;
};
HX_PRINTS_AS_NAME(BadRecord)

class ComtradeRefused : public testing::TestWithParam<BadRecord> {};

TEST_P(ComtradeRefused, OneMessageWithFileAndPlace)
{
    const BadRecord& c = GetParam();
    try {
        read_refusing([&] {
            const ComtradeRecord record = read_comtrade(c.cfg, "r.cfg", c.dat, "r.dat", c.wanted);
            std::vector<std::string> warnings;
            return comtrade_waveform(record, "r.cfg", c.column, warnings);
        });
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitUsage);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

// A good 1999 ASCII record of 4 samples, one analog and one digital channel, with a piece of
// it replaced.
const std::string kHead = "S,R,1999\n2,1A,1D\n";
const std::string kAnalog = "1,Ia,A,,A,0.1,0,0,-99,99,100,1,S\n";
const std::string kDigital = "2,Trip,,,0\n";
const std::string kRates = "50\n1\n1000,4\n";
const std::string kTimes = "01/01/2020,00:00:00\n01/01/2020,00:00:00\n";
const std::string kTail = kTimes + "ASCII\n1\n";
const std::string kCfg = kHead + kAnalog + kDigital + kRates + kTail;
const std::string kDat = "1,0,5,0\n2,1000,6,0\n3,2000,7,1\n4,3000,8,0\n";

std::string binary_cfg(const char* type)
{
    return kHead + kAnalog + kDigital + "50\n0\n" + kTimes + type + "\n1\n";
}

std::string binary_sample(std::uint32_t stamp, const std::string& analog)
{
    std::string bytes;
    for (const std::uint32_t field : {1u, stamp}) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((field >> (8 * i)) & 0xFF);
    }
    return bytes + analog + std::string(2, '\0');
}

std::string float32_nan_dat()
{
    std::string dat;
    for (std::uint32_t n = 0; n < 4; ++n) {
        dat += binary_sample(n, n == 2 ? std::string("\0\0\xC0\x7F", 4) : std::string(4, '\0'));
    }
    return dat;
}

INSTANTIATE_TEST_SUITE_P(
    Records, ComtradeRefused,
    testing::Values(
        BadRecord{"EndsEarly", kHead + kAnalog, kDat,
                  "r.cfg:4: the file ends where a digital channel line is due"},
        BadRecord{"Empty", "", kDat, "r.cfg:1: the file ends where the station line is due"},
        BadRecord{"ConfigBinary", std::string("S,R,1999\n2,1A,1D\n1,\0\0Ia", 23), kDat,
                  "r.cfg:3: binary data (a zero byte), not a COMTRADE configuration"},
        BadRecord{"UnknownRevision", "S,R,2005\n", kDat,
                  "r.cfg:1: rev_year 2005 is none of 1991, 1999 and 2013"},
        BadRecord{"CountsDisagree", "S,R,1999\n3,1A,1D\n", kDat,
                  "r.cfg:2: 3 channels in all but 1 analog and 1 digital"},
        BadRecord{"CountWithoutLetter", "S,R,1999\n2,1,1D\n", kDat,
                  "r.cfg:2: field 2 (##A) is not a count and 'A': '1'"},
        BadRecord{"HugeCountWithoutLines", "S,R,1999\n999999999,999999999A,0D\n", kDat,
                  "r.cfg:3: the file ends where an analog channel line is due"},
        BadRecord{"AnalogFieldsMissing", kHead + "1,Ia,A,,A,0.1,0\n", kDat,
                  "r.cfg:3: 7 fields where an analog channel has 13 (10 in a 1991 file)"},
        BadRecord{"ScaleNotANumber", kHead + "1,Ia,A,,A,0,1x,0,-99,99,100,1,S\n", kDat,
                  "r.cfg:3: field 7 (b) is not a number: '1x'"},
        BadRecord{"ScaleEmpty", kHead + "1,Ia,A,,A,,0,0,-99,99,100,1,S\n", kDat,
                  "r.cfg:3: field 6 (a) is not a number: it is empty"},
        BadRecord{"NeitherPNorS", kHead + "1,Ia,A,,A,1,0,0,-99,99,100,1,X\n", kDat,
                  "r.cfg:3: field 13 (PS) is 'X', not P or S"},
        BadRecord{"NratesNotACount", kHead + kAnalog + kDigital + "50\n-1\n", kDat,
                  "r.cfg:6: field 1 (nrates) is not a count: '-1'"},
        BadRecord{"EndsampGoingBack", kHead + kAnalog + kDigital + "50\n2\n1000,4\n500,4\n" + kTail,
                  kDat, "r.cfg:8: endsamp 4 is not after the 4 of the rate before"},
        BadRecord{"StampsAmongRates", kHead + kAnalog + kDigital + "50\n2\n1000,2\n0,4\n" + kTail,
                  kDat, "r.cfg:8: sample rate 0 (the time stamps) among 2 sample rates"},
        BadRecord{"UnknownFileType", kHead + kAnalog + kDigital + kRates + kTimes + "BINARY64\n",
                  kDat,
                  "r.cfg:10: file type 'BINARY64' is none of ASCII, BINARY, BINARY32 and FLOAT32"},
        BadRecord{"TimemultZero", kHead + kAnalog + kDigital + kRates + kTimes + "ASCII\n0\n", kDat,
                  "r.cfg:11: timemult 0 is not above 0"},
        BadRecord{"PrimaryWithoutRatio",
                  kHead + "1,Ia,A,,A,0.1,0,0,-99,99,0,1,S\n" + kDigital + kRates + kTail, kDat,
                  "r.cfg:3: channel 1 (Ia): its values are secondary and its ratio "
                  "primary,secondary is 0,1: no ratio to make them primary",
                  "", ComtradeScale::primary},
        BadRecord{
            "PrimaryOf1991",
            "S,R\n2,1A,1D\n1,Ia,A,,A,0.1,0,0,-99,99\n2,Trip,0\n" + kRates + kTimes + "ASCII\n",
            kDat,
            "r.cfg:3: channel 1 (Ia) does not say whether its values are primary or "
            "secondary (P or S): --primary cannot convert them",
            "", ComtradeScale::primary},
        BadRecord{"DatShorterThanEndsamp", kCfg, "1,0,5,0\n2,1000,6,0\n3,2000,7,1\n",
                  "r.dat: 3 samples where r.cfg says 4 (endsamp): the file is cut short"},
        BadRecord{"DatEmpty", kCfg, "\r\n\x1A", "r.dat: no samples"},
        BadRecord{"AsciiFieldsMissing", kCfg, "1,0,5,0\n2,1000,6\n3,2000,7,1\n4,3000,8,0\n",
                  "r.dat:2: sample 2: 3 fields where r.cfg makes a sample 4 (number, time stamp, "
                  "1 analog, 1 digital)"},
        BadRecord{"AsciiNotANumber", kCfg, "1,0,5,0\n\n2,1000,6V,0\n3,2000,7,1\n4,3000,8,0\n",
                  "r.dat:3: sample 2: channel 1 (Ia) is not a number: '6V'"},
        BadRecord{"AsciiBinaryBytes", kCfg, std::string("1,0,5,0\n\0\0", 10),
                  "r.dat: binary data (a zero byte), but r.cfg says ASCII"},
        BadRecord{"BinaryCutShort", binary_cfg("BINARY"),
                  binary_sample(0, "ab") + binary_sample(1, "cd") + "xyz",
                  "r.dat: sample 3: cut short: 3 of its 12 bytes"},
        BadRecord{"BinaryShorterThanEndsamp",
                  kHead + kAnalog + kDigital + kRates + kTimes + "BINARY32\n",
                  binary_sample(0, "abcd") + binary_sample(1, "abcd"),
                  "r.dat: 2 samples where r.cfg says 4 (endsamp): the file is cut short"},
        BadRecord{"Float32NaN", binary_cfg("FLOAT32"), float32_nan_dat(),
                  "r.dat: sample 3: channel 1 (Ia) is NaN, not a number a fit can take"},
        BadRecord{"StampsGoingBack", binary_cfg("BINARY"),
                  binary_sample(0, "ab") + binary_sample(5, "ab") + binary_sample(5, "ab"),
                  "r.dat: sample 3: time stamp 5 is not after the 5 of the sample before: the "
                  "times must increase"},
        BadRecord{"StampMissing", binary_cfg("BINARY"),
                  binary_sample(0, "ab") + binary_sample(0xFFFFFFFFu, "ab"),
                  "r.dat: sample 2: no time stamp, and r.cfg (nrates 0) takes the times from the "
                  "time stamps"},
        BadRecord{"AllMissing", binary_cfg("BINARY"),
                  binary_sample(0, std::string("\0\x80", 2)) +
                      binary_sample(1, std::string("\0\x80", 2)) + binary_sample(2, "ab") +
                      binary_sample(3, "ab") + binary_sample(4, "ab"),
                  "r.cfg: Ia: 3 samples with values, fewer than the 4 a fit needs"},
        BadRecord{"ScaledBeyondDouble",
                  kHead + "1,Ia,A,,A,1e308,0,0,-99,99,100,1,S\n" + kDigital + kRates + kTail, kDat,
                  "r.dat: sample 1: channel 1 (Ia): 5 scaled is beyond the range of a double"},
        BadRecord{"RatesGiveNoLaterTime",
                  kHead + kAnalog + kDigital + "50\n2\n1e-10,2\n1e10,4\n" + kTail, kDat,
                  "r.cfg:6: the sample rates give sample 3 the time 1e+10 s, not after the "
                  "sample before"},
        BadRecord{"ChannelNumberBeyond", kCfg, kDat,
                  "r.cfg: --column 2: the record's analog channels are 1 to 1", "2"},
        BadRecord{"ChannelNumberZero", kCfg, kDat,
                  "r.cfg: --column 0: the record's analog channels are 1 to 1", "0"},
        BadRecord{"ChannelNameUnknown", kCfg, kDat,
                  "r.cfg: no analog channel named 'Ib' (they are 'Ia')", "Ib"},
        BadRecord{"NoAnalogChannel", "S,R,1999\n1,0A,1D\n" + kDigital + kRates + kTail,
                  "1,0,0\n2,1000,0\n3,2000,1\n4,3000,0\n", "r.cfg: no analog channel to fit"}),
    CaseName());

}  // namespace

// harmonode-mdx fit saying when it does not fit: each way of being misled (a wrong --f0,
// noise, a line between the harmonics, too few harmonics, a sub-harmonic taken for the
// fundamental) run through the built program on a waveform the test writes, with the
// warning's figures on stderr, --strict failing with nothing written, and clean fits
// silent.
#include "tests/mdxtool/MdxProgram.h"
#include "tests/mdxtool/RecordFiles.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

using mdxfiles::SeriesRow;

namespace {
namespace fs = std::filesystem;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A mains-like voltage: harmonics 1..15 of f0, the 5th at 5 %, falling above it.
double mains(double f0, double t)
{
    double v = 0.0;
    for (int h = 1; h <= 15; ++h) {
        const double amplitude = h == 1 ? 1.0 : 0.05 * (1.0 + h % 3) / h;
        v += amplitude * std::sin(kTwoPi * h * f0 * t + 0.3 * h);
    }
    return v;
}

double white_noise(double t)
{
    static std::mt19937 generator(5);
    static std::normal_distribution<double> normal;
    (void)t;
    return normal(generator);
}

struct Record {
    std::function<double(double)> value;
    std::size_t samples = 4000;
    double rate = 10000.0;  // samples per second
    double gap_at = 0.0;    // the samples in [gap_at, gap_at + gap_length) are lost
    double gap_length = 0.0;
    // The files of a record in another form than a CSV of time and value: written into the
    // folder, the input's path returned (RecordFiles.h).
    std::function<std::string(const TempDir&)> write = nullptr;
};

std::string csv_of(const Record& record)
{
    std::string text = "time,v\n";
    char line[80];
    for (std::size_t n = 0; n < record.samples; ++n) {
        const double t = static_cast<double>(n) / record.rate;
        if (t >= record.gap_at && t < record.gap_at + record.gap_length - 0.5 / record.rate)
            continue;
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", t, record.value(t));
        text += line;
    }
    return text;
}

struct MisleadingCase {
    const char* name;
    Record record;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> warned;   // each on stderr (empty: stderr stays empty)
    std::vector<std::string> printed;  // each on stdout
    double f0 = 0.0;                   // the f0 printed within 1e-7 relatively (0: any)
    double written_line = 0.0;         // a row at this frequency in the file written (0: none)
    std::vector<std::string> not_warned = {};  // none of them on stderr
};

class FitWarnings : public testing::TestWithParam<MisleadingCase> {};

// The number after "f0 " on stdout.
double printed_f0(const std::string& out)
{
    const std::size_t at = out.find("\nf0 ");
    return at == std::string::npos ? 0.0 : std::strtod(out.c_str() + at + 4, nullptr);
}

TEST_P(FitWarnings, SaysWhatMisleadsWithItsFigures)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const MisleadingCase& c = GetParam();
    const TempDir dir;
    const std::string input =
        c.record.write ? c.record.write(dir) : dir.write("wave.csv", csv_of(c.record));
    const std::string out = (dir.path() / "wave.mdx").string();
    std::vector<std::string> arguments = {mdx_program(), "fit", input, "-o", out};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // A fit that is written with warnings is refused with --strict, one without is not.
    const bool strict =
        std::find(arguments.begin(), arguments.end(), "--strict") != arguments.end();
    if (c.status == 0 && !strict) {
        std::vector<std::string> strict_arguments = arguments;
        strict_arguments.push_back("--strict");
        const std::string strict_out = (dir.path() / "strict.mdx").string();
        strict_arguments[4] = strict_out;
        const ProgramResult strict_run = run_program_of_test(strict_arguments);
        EXPECT_EQ(strict_run.status, c.warned.empty() ? 0 : 1) << strict_run.err;
        if (!c.warned.empty()) {
            EXPECT_FALSE(fs::exists(strict_out));
        }
    }
    const ProgramResult run = run_program_of_test(arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.warned.empty()) {
        EXPECT_EQ(run.err, "");
    }
    for (const std::string& text : c.warned) {
        EXPECT_NE(run.err.find(text), std::string::npos) << "no \"" << text << "\" in\n" << run.err;
    }
    for (const std::string& text : c.not_warned) {
        EXPECT_EQ(run.err.find(text), std::string::npos) << "\"" << text << "\" in\n" << run.err;
    }
    for (const std::string& text : c.printed) {
        EXPECT_NE(run.out.find(text), std::string::npos) << "no \"" << text << "\" in\n" << run.out;
    }
    if (c.status != 0) {
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(out));
        return;
    }
    if (c.f0 > 0.0) {
        EXPECT_NEAR(printed_f0(run.out), c.f0, 1e-7 * c.f0) << run.out;
    }
    if (!fs::exists(out)) return;  // several channels, each in a file of its own
    // The rows are harmonics of the f0 printed, but for a line asked to be written.
    const double f0 = printed_f0(run.out);
    bool line_written = false;
    for (const SeriesRow& row : text_mdx_rows(file_text(out))) {
        const double h = std::round(row.frequency / f0);
        if (std::fabs(row.frequency - h * f0) < 1e-6 * f0) continue;
        line_written = true;
        EXPECT_NEAR(row.frequency, c.written_line, 1e-3);
    }
    EXPECT_EQ(line_written, c.written_line > 0.0);
}

// A record in a file of its own form, written by a function of RecordFiles.h.
Record written_by(std::function<std::string(const TempDir&)> write)
{
    Record record;
    record.write = std::move(write);
    return record;
}

std::string case_name(const testing::TestParamInfo<MisleadingCase>& case_info)
{
    return case_info.param.name;
}

const Record kMains{[](double t) { return mains(50.0, t); }};
const Record kSlowMains{[](double t) { return mains(49.873, t); }};
const Record kInterharmonic{
    [](double t) { return mains(50.0, t) + 0.02 * std::sin(kTwoPi * 37.0 * t + 1.0); }};
const Record kSquare{[](double t) { return std::sin(kTwoPi * 50.0 * t + 0.1) >= 0.0 ? 1.0 : -1.0; },
                     20000, 100000.0};
const Record kTwoLines{[](double t) {
    return std::sin(kTwoPi * 1000.0 * t) + 0.5 * std::sin(kTwoPi * 1500.0 * t + 0.3);
}};
const Record kHalfFrequency{
    [](double t) { return std::sin(kTwoPi * 50.0 * t) + 0.05 * std::sin(kTwoPi * 25.0 * t); }};

// Mains of 50 Hz over a few periods (at 10 kHz), and 1 s of it with a block of samples lost.
Record short_mains(double periods)
{
    return Record{[](double t) { return mains(50.0, t); },
                  static_cast<std::size_t>(std::lround(periods * 200.0))};
}
Record mains_with_gap(double length)
{
    return Record{[](double t) { return mains(50.0, t); }, 10000, 10000.0, 0.4, length};
}

INSTANTIATE_TEST_SUITE_P(
    ShortAndGaps, FitWarnings,
    testing::Values(
        MisleadingCase{"ThreeTenthsOfAPeriodRefused",
                       short_mains(0.3),
                       {},
                       1,
                       {"less than one period does not determine f0 (give --f0)"},
                       {}},
        MisleadingCase{"HalfAPeriodRefused",
                       short_mains(0.5),
                       {},
                       1,
                       {"less than one period does not determine f0 (give --f0)"},
                       {}},
        MisleadingCase{"EightTenthsOfAPeriodRefused",
                       short_mains(0.8),
                       {},
                       1,
                       {"less than one period does not determine f0 (give --f0)"},
                       {}},
        MisleadingCase{"UnderAPeriodWithF0",
                       short_mains(0.8),
                       {"--f0", "50"},
                       1,
                       {"a fit needs one at least"},
                       {}},
        MisleadingCase{"OnePointTwoPeriodsWarned",
                       short_mains(1.2),
                       {},
                       0,
                       {"the record spans 1.2 periods of f0 = 50 Hz, fewer than the 4 that "
                        "determine f0 well: its standard error is "},
                       {"standard error of the estimate "},
                       50.0},
        MisleadingCase{"OnePointSixPeriodsWarned",
                       short_mains(1.6),
                       {},
                       0,
                       {"the record spans 1.6 periods of f0 = 50 Hz, fewer than the 4"},
                       {},
                       50.0},
        MisleadingCase{"TwoAndAHalfPeriodsWarned",
                       short_mains(2.5),
                       {},
                       0,
                       {"the record spans 2.5 periods of f0 = 50 Hz, fewer than the 4"},
                       {},
                       50.0},
        MisleadingCase{"ShortRecordRefusedByStrictWhateverMaxResidual",
                       short_mains(2.5),
                       {"--max-residual", "0.002", "--strict"},
                       1,
                       {"the record spans 2.5 periods", "1 warning with --strict: nothing written"},
                       {}},
        MisleadingCase{"ThreePeriodsWarned",
                       short_mains(3.0),
                       {},
                       0,
                       {"the record spans 3 periods of f0 = 50 Hz, fewer than the 4"},
                       {},
                       50.0},
        MisleadingCase{"ShortRecordWithF0IsClean", short_mains(2.5), {"--f0", "50"}, 0, {}, {}},
        MisleadingCase{"GapOfOneMillisecondNamed",
                       mains_with_gap(0.001),
                       {},
                       0,
                       {"a gap in the time stamps: 0.001 s without samples after 0.3999 s (10 "
                        "steps of 0.0001 s): fitted by least squares on the samples present"},
                       {"least squares on the samples present"},
                       50.0},
        MisleadingCase{"GapOfTwentyMillisecondsNamed",
                       mains_with_gap(0.02),
                       {},
                       0,
                       {"a gap in the time stamps: 0.02 s without samples after 0.3999 s"},
                       {},
                       50.0},
        MisleadingCase{"GapOfFiftyMillisecondsNamed",
                       mains_with_gap(0.05),
                       {},
                       0,
                       {"a gap in the time stamps: 0.05 s without samples after 0.3999 s"},
                       {"THD 9.2"},
                       50.0},
        MisleadingCase{"GapOfAHundredMillisecondsNamed",
                       mains_with_gap(0.1),
                       {},
                       0,
                       {"a gap in the time stamps: 0.1 s without samples after 0.3999 s"},
                       {},
                       50.0},
        MisleadingCase{"RightF0AcrossAGapIsNotContradicted",
                       mains_with_gap(0.05),
                       {"--f0", "50"},
                       0,
                       {"a gap in the time stamps: 0.05 s"},
                       {"f0 50 Hz (given)"},
                       50.0,
                       0.0,
                       {"is not the record's fundamental", "the residual RMS"}}),
    case_name);

// COMTRADE records as relays and recorders write them (RecordFiles.h).
const Record kComtrade1999Missing = written_by(comtrade_1999_missing_value);
const Record kComtrade2013OutsideRange = written_by(comtrade_2013_outside_range);
const Record kComtradeSingleAscii =
    written_by([](const TempDir& dir) { return comtrade_2013_single_file(dir, false); });
const Record kComtradeSingleBinary =
    written_by([](const TempDir& dir) { return comtrade_2013_single_file(dir, true); });
const Record kComtrade1991Sections = written_by(comtrade_1991_sections);
const Record kComtradeLineFrequency = written_by(comtrade_other_line_frequency);

INSTANTIATE_TEST_SUITE_P(
    Comtrade, FitWarnings,
    testing::Values(
        MisleadingCase{"MissingValueOf1999",
                       kComtrade1999Missing,
                       {},
                       0,
                       {"relay.cfg: IA: 1 sample missing (the first sample 17): left out"},
                       {"319 samples of IA"},
                       50.0,
                       0.0,
                       {"outside its range", "no periodic signal", "the residual RMS"}},
        MisleadingCase{"NumberOutsideTheRange",
                       kComtrade2013OutsideRange,
                       {},
                       0,
                       {"relay.cfg:3: IA: 1 stored number outside its range -32767 to 32767 (the "
                        "first 99999, sample 17): kept as values"},
                       {"320 samples of IA"}},
        MisleadingCase{
            "SingleFileAscii", kComtradeSingleAscii, {}, 0, {}, {"320 samples of IA"}, 50.0},
        MisleadingCase{
            "SingleFileBinary", kComtradeSingleBinary, {}, 0, {}, {"320 samples of IA"}, 50.0},
        MisleadingCase{"SectionsOfOneRateWithStampsThatJump",
                       kComtrade1991Sections,
                       {},
                       0,
                       {"relay.dat: sample 284: its time stamp is 23.276875 s after the first "
                        "sample's, the sample rates put it at 0.176875 s",
                        "the times are the rates', as IEEE C37.111 takes them"},
                       {"320 samples of IA, uniform"},
                       50.0,
                       0.0,
                       {"piecewise"}},
        MisleadingCase{"LineFrequencyOfTheCfg",
                       kComtradeLineFrequency,
                       {},
                       0,
                       {"f0 50 Hz is not the record's line frequency 60 Hz"},
                       {}},
        MisleadingCase{
            "LineFrequencyWithF0Given", kComtradeLineFrequency, {"--f0", "50"}, 0, {}, {}}),
    case_name);

// Exports as instruments and spreadsheets write them (RecordFiles.h).
const Record kTabExport = written_by(tab_export);
const Record kQuotedExport = written_by(quoted_decimal_comma_export);
const Record kThousandsExport = written_by(thousands_export);
const Record kThreePhases = written_by(three_phase_export);
const Record kRepeatedTime = written_by(repeated_time_export);

INSTANTIATE_TEST_SUITE_P(
    Exports, FitWarnings,
    testing::Values(
        MisleadingCase{"HeaderNamesHoldBlanks",
                       kTabExport,
                       {"--column", "U1 (V)"},
                       0,
                       {},
                       {"samples of U1 (V), uniform"},
                       50.0},
        MisleadingCase{
            "ChannelFilesNamedFromTheHeader",
            kTabExport,
            {"--all-columns"},
            0,
            {},
            {"samples of U1 (V)", "-U1__V_.mdx\n", "samples of I1 (A)", "-I1__A_.mdx\n"}},
        MisleadingCase{"QuotedDecimalCommas",
                       kQuotedExport,
                       {"--column", "U \"L1\" (V)"},
                       0,
                       {},
                       {"samples of U \"L1\" (V), uniform", "peak 45.9)"},
                       50.0},
        MisleadingCase{"ThousandsSeparatorsNamed",
                       kThousandsExport,
                       {},
                       2,
                       {"wave.csv:2: 45.936,4: a point before three digits and a comma: thousands "
                        "separators? use --decimal-comma"},
                       {}},
        MisleadingCase{"ThousandsSeparatorsWithDecimalComma",
                       kThousandsExport,
                       {"--decimal-comma"},
                       0,
                       {},
                       {"peak 45936.4)"},
                       50.0},
        MisleadingCase{"ReversedPhaseOrderNamed",
                       kThreePhases,
                       {"--column", "UA", "--column", "UC", "--column", "UB", "--harmonics", "5"},
                       0,
                       {"the fundamental's negative sequence 325 is larger than its positive 0: "
                        "phases given in the order a, c, b?"},
                       {"UA, UC and UB as phases a, b and c"}},
        // The orders the set does not hold are 0, not the rounding of the fit's sums.
        MisleadingCase{"PhasesInOrderAndRoundOffAsZero",
                       kThreePhases,
                       {"--all-columns", "--harmonics", "5"},
                       0,
                       {},
                       {"      2          100            0            0            0\n",
                        "      4          200            0            0            0\n"}},
        MisleadingCase{"TimeThatRepeatsNamed",
                       kRepeatedTime,
                       {},
                       2,
                       {"wave.csv: 2000 lines of numbers, but their time column ('time') holds 1 "
                        "distinct time, fewer than the 4 samples a fit needs"},
                       {}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Misleading, FitWarnings,
    testing::Values(
        MisleadingCase{"CleanFitIsSilent", kMains, {}, 0, {}, {"THD 9.2"}, 50.0},
        MisleadingCase{"CleanFitPassesStrict", kMains, {"--f0", "50", "--strict"}, 0, {}, {}},
        MisleadingCase{"GivenF0TheRecordContradicts",
                       kSlowMains,
                       {"--f0", "50"},
                       0,
                       {"harmonode-mdx: warning: the residual RMS",
                        "--f0 50 Hz is not the record's fundamental: its own estimate is 49.873"},
                       {"f0 50 Hz (given)"}},
        MisleadingCase{
            "GivenF0BelowTheRecords",
            kMains,
            {"--f0", "49"},
            0,
            {"of the peak", "--f0 49 Hz is not the record's fundamental", " 50 Hz, 1 Hz away"},
            {}},
        MisleadingCase{
            "StrictFailsWithNothingWritten",
            kSlowMains,
            {"--f0", "50", "--strict"},
            1,
            {"harmonode-mdx: warning: --f0 50", "2 warnings with --strict: nothing written"},
            {}},
        MisleadingCase{"ALargerMaxResidualQuietsTheResidual",
                       kSquare,
                       {"--max-residual", "0.1", "--harmonics", "999"},
                       0,
                       {},
                       {"residual RMS"}},
        MisleadingCase{"WhiteNoiseIsNoPeriodicSignal",
                       Record{white_noise},
                       {},
                       1,
                       {"no periodic signal", "not clearly above the rest of the spectrum"},
                       {}},
        // A silent or constant channel of a fit of several (f0 given by the first) is
        // described by its rows: a series, not noise.
        MisleadingCase{"SilentChannelIsASeries",
                       Record{[](double) { return 0.0; }},
                       {"--f0", "50"},
                       0,
                       {},
                       {"residual RMS 0 "}},
        MisleadingCase{"ConstantChannelIsASeries",
                       Record{[](double) { return 5.0; }},
                       {"--f0", "50"},
                       0,
                       {},
                       {"rows 51 (DC and 50 harmonics)"}},
        MisleadingCase{"WhiteNoiseAtAGivenF0",
                       Record{white_noise},
                       {"--f0", "50"},
                       1,
                       {"no periodic signal"},
                       {}},
        MisleadingCase{
            "SmallSubharmonicListed",
            Record{[](double time) {
                return mains(50.0, time) + 0.005 * std::sin(kTwoPi * 25.0 * time);
            }},
            {},
            0,
            {"1 line at no harmonic of f0 = ", "(1 sub-harmonic)", " 25.000", " Hz 0.005 (0.5 %)"},
            {},
            50.0},
        MisleadingCase{
            "InterharmonicListedAndF0Unbiased",
            kInterharmonic,
            {},
            0,
            {"37 Hz 0.02 (2 %); --interharmonics writes them as rows", "the residual RMS"},
            {},
            50.0},
        MisleadingCase{"InterharmonicWrittenAsARow",
                       kInterharmonic,
                       {"--interharmonics"},
                       0,
                       {"37 Hz 0.02 (2 %); written as rows"},
                       {"rows 51 (50 harmonics and 1 line between them)"},
                       50.0,
                       37.0},
        MisleadingCase{"TooFewHarmonicsForASquareWave",
                       kSquare,
                       {},
                       0,
                       {"harmonics above the last row (the 50th) hold 0.008",
                        "--harmonics 999 would hold all but 1e-06 of it"},
                       {}},
        MisleadingCase{"SquareSampledTooSlowlyMayBeAliased",
                       Record{[](double time) {
                                  return std::sin(kTwoPi * 50.0 * time + 0.1) >= 0.0 ? 1.0 : -1.0;
                              },
                              1000, 1000.0},
                       {},
                       0,
                       {"the harmonics have not fallen by the Nyquist frequency 500 Hz: harmonic 9 "
                        "at 450 Hz is ",
                        "the record may be aliased"},
                       {"rows 9 (9 harmonics)"},
                       50.0},
        MisleadingCase{"SubharmonicTakenForTheFundamental",
                       kHalfFrequency,
                       {},
                       0,
                       {"f0 25 Hz is a sub-harmonic of the largest line, its 2nd harmonic at 50 Hz",
                        "--fundamental 50"},
                       {"THD 2000 %"}},
        MisleadingCase{"FundamentalGivenTakesTHDAgainstIt",
                       kHalfFrequency,
                       {"--fundamental", "50"},
                       0,
                       {},
                       {"of the line at 50 Hz"}},
        // 500 Hz is the common fundamental of 1 kHz and 1.5 kHz, with no line of its own.
        MisleadingCase{"CommonFundamentalIsNotContradicted",
                       kTwoLines,
                       {"--f0", "500"},
                       0,
                       {},
                       {"f0 500 Hz (given)", "THD: none (no fundamental row: no line at 500 Hz"}},
        MisleadingCase{"FundamentalAtNoHarmonic",
                       kHalfFrequency,
                       {"--fundamental", "37"},
                       2,
                       {"--fundamental 37 Hz: no row at a harmonic of f0 = 25 Hz"},
                       {}}),
    case_name);

}  // namespace
